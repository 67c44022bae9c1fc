// SDL's browser audio calls two of emscripten's JavaScript helpers by name
// without asking for them; this entry pulls both into the build.
mergeInto(LibraryManager.library, {
  nimbora_audio_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  nimbora_audio_helpers: function () {},
});
