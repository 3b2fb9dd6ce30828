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
// A first WebGL context takes a while (tens of milliseconds waiting on the GPU
// process), so the question goes to a worker's offscreen canvas while the code
// downloads; main() asks a scratch canvas itself if no answer has come by then.
var cpuDrawnRenderer = /swiftshader|llvmpipe|softpipe|software/i;

function rendererName(gl) {
  var info = gl.getExtension('WEBGL_debug_renderer_info');
  var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
  var lose = gl.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();
  return name;
}

function cpuDrawnWebGL() {
  try {
    var gl = document.createElement('canvas').getContext('webgl');
    return !!gl && cpuDrawnRenderer.test(rendererName(gl));
  } catch (e) {
    return false;
  }
}

// True when the worker could start; its answer counts only where it had WebGL.
function askWorkerForCpuDrawnWebGL() {
  if (typeof Worker !== 'function' || typeof OffscreenCanvas !== 'function') return false;
  try {
    var source = 'var rendererName = ' + rendererName.toString() + ';\n' +
      'try { var gl = new OffscreenCanvas(1, 1).getContext("webgl");' +
      ' postMessage(gl ? rendererName(gl) : null); } catch (e) { postMessage(null); }';
    var url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    var worker = new Worker(url);
    var done = function (name) {
      worker.terminate();
      URL.revokeObjectURL(url);
      if (Module.cpuDrawn === undefined && typeof name === 'string') Module.cpuDrawn = cpuDrawnRenderer.test(name);
    };
    worker.onmessage = function (e) { done(e.data); };
    worker.onerror = function () { done(null); };
    return true;
  } catch (e) {
    return false;
  }
}

Module.cpuDrawnWebGL = function () {
  if (Module.cpuDrawn === undefined) Module.cpuDrawn = cpuDrawnWebGL();
  return Module.cpuDrawn;
};
if (new URLSearchParams(location.search).get('pixels') === 'device') Module.cpuDrawn = false;
else if (!askWorkerForCpuDrawnWebGL()) setTimeout(function () { if (Module.cpuDrawn === undefined) Module.cpuDrawn = cpuDrawnWebGL(); }, 0);
