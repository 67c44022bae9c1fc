#pragma once
// How the paging list scales its pages: the current page grows to `scaleTo`,
// the others stay at `scaleNormal`, over `time` seconds.
struct ScaleItem {
  bool enabled = false;
  float scaleNormal = 1.0f;
  float scaleTo = 1.2f;
  float time = 0.3f;
};
