#pragma once
// How often the continue offer opened, how often it continued a run, and how
// many rewarded adverts each source showed, since the program started. Kept
// across scene loads for the run report.
struct AdvertCounts {
  int continueOffers = 0;
  int continuesGranted = 0;
  int primaryShown = 0;
  int secondaryShown = 0;
  int bannerShown = 0;

  static AdvertCounts& Get() {
    static AdvertCounts counts;
    return counts;
  }
};
