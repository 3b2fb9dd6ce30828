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

// WebGL drawn by the CPU (a browser without a usable GPU: SwiftShader, llvmpipe) costs
// the page a wait on the browser's GPU process for each context, shader and frame, and
// every pixel of every frame twice, drawn and read back. There the game draws with
// SDL's software renderer into a 2D canvas instead, one pixel per CSS pixel, and only
// where the picture changed. ?pixels=device keeps WebGL at the device's pixels.
// Asked of a scratch canvas in a task of its own while the code downloads (a first
// WebGL context takes a while), and let go at once; main() asks again if it comes first.
function cpuDrawnWebGL() {
  try {
    if (new URLSearchParams(location.search).get('pixels') === 'device') return false;
    var gl = document.createElement('canvas').getContext('webgl');
    if (!gl) return false;
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return /swiftshader|llvmpipe|softpipe|software/i.test(name);
  } catch (e) {
    return false;
  }
}

Module.cpuDrawnWebGL = function () {
  if (Module.cpuDrawn === undefined) Module.cpuDrawn = cpuDrawnWebGL();
  return Module.cpuDrawn;
};
setTimeout(function () { if (Module.cpuDrawn === undefined) Module.cpuDrawn = cpuDrawnWebGL(); }, 0);
