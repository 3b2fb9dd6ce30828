// Runs inside the game's module before main(): /data, the game's data folder, is kept
// in this browser's IndexedDB, and main() waits until the saved files are loaded.
// One tab plays at a time (each would keep its own copy of the folder and write it
// back over the other's): a second tab waits for the first to close, then loads what
// the first one saved.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('saved-data');
  function load() {
    FS.syncfs(true, function (err) {
      if (err) console.warn('Chain Merge: no saved game could be read from this browser:', err);
      removeRunDependency('saved-data');
    });
  }
  if (!navigator.locks) return load();
  var holdForever = function () { return new Promise(function () {}); };
  navigator.locks.request('chainmerge-game', { ifAvailable: true }, function (lock) {
    if (lock) {
      load();
      return holdForever();
    }
    if (Module.onOtherTab) Module.onOtherTab(true);
    return navigator.locks.request('chainmerge-game', function () {
      if (Module.onOtherTab) Module.onOtherTab(false);
      load();
      return holdForever();
    });
  });
});
