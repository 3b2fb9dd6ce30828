// Runs inside the game's module before main(): /data, the game's data folder, is kept
// in this browser's IndexedDB, and main() waits until the saved files are loaded.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('saved-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Chain Merge: no saved game could be read from this browser:', err);
    removeRunDependency('saved-data');
  });
});
