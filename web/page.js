// The page around the game: checks for WebGL2, shows the download, starts ryvane.js, and on the
// first touch goes full screen and lets the sound start (browsers keep audio silent until the
// player touches the page). Exposes what a test or a curious player may want on window.ryvane:
// the log lines, the start figures and the game's summary.
(function () {
  'use strict';
  var screenEl = document.getElementById('screen');
  var fillEl = document.getElementById('fill');
  var messageEl = document.getElementById('message');
  var canvas = document.getElementById('canvas');
  var started = performance.now();
  var ryvane = (window.ryvane = { log: [], errors: [], firstFrameMs: null, failed: null, savesReady: false });

  function fail(text) {
    ryvane.failed = text;
    document.getElementById('bar').style.display = 'none';
    messageEl.textContent = text;
    messageEl.className = 'error';
    screenEl.className = '';
  }

  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    fail('Ryvane needs WebGL2, which this browser does not offer or has switched off. ' +
         'Try a current Chrome, Firefox or Safari, and check that hardware acceleration is on.');
    return;
  }

  // The game's flags from the address: ?scene=Sandbox&seed=3 gives --scene Sandbox --seed 3.
  // &frames=N plays N frames of a fixed 1/60 s each, however fast the machine draws them, and stops.
  var args = ['--profile', '/saves/ryvane'];
  var query = new URLSearchParams(window.location.search);
  ['scene', 'seed', 'frames'].forEach(function (name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });

  // &hold: after its first frame the game plays only the frames asked for (ryvane.advance(n), one
  // per animation frame), so that a test can give its touches at exact frames of a fixed-step run
  // and every run plays the same. The browser keeps delivering input between frames.
  var gate = { held: query.has('hold'), left: 1, done: null, failed: null };
  function openGate(n) {
    return new Promise(function (resolve, reject) {
      if (ryvane.failed !== null) return reject(new Error(ryvane.failed));
      if (gate.done) return reject(new Error('ryvane.advance: the previous advance has not finished'));
      gate.left += n;
      gate.done = resolve;
      gate.failed = reject;
      if (gate.left <= 0) finishAdvance();
    });
  }
  function finishAdvance() {
    var done = gate.done;
    gate.done = gate.failed = null;
    if (done) done(ryvane.summary());
  }
  ryvane.advance = function (n) {
    if (!gate.held) return Promise.reject(new Error('ryvane.advance needs the page opened with &hold'));
    return openGate(Math.max(0, Math.floor(n)));
  };
  // Touch events the page has seen (a test waits for its touches to arrive before the next frame).
  ryvane.touchEvents = 0;
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    window.addEventListener(type, function () { ++ryvane.touchEvents; }, { capture: true, passive: true });
  });

  function keep(list, text) {
    list.push(text);
    if (list.length > 2000) list.splice(0, list.length - 2000);
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { keep(ryvane.log, text); console.log(text); },
    printErr: function (text) { keep(ryvane.errors, text); console.warn(text); },
    // emscripten reports the data download as "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fillEl.style.width = Math.min(100, (100 * Number(m[1])) / Number(m[2])) + '%';
      if (text) messageEl.textContent = text.replace(/\s*\(.*\)\s*$/, '…');
    },
    monitorRunDependencies: function (left) {
      if (left === 0) fillEl.style.width = '100%';
    },
    onAbort: function (what) {
      fail('Ryvane stopped: ' + what);
      if (gate.failed) gate.failed(new Error(ryvane.failed));
      gate.done = gate.failed = null;
    },
    // A held page skips the animation frames nobody asked for (returning false skips the game's frame).
    preMainLoop: function () { return !gate.held || gate.left > 0; },
    postMainLoop: function () {
      if (!gate.held) return;
      --gate.left;
      if (gate.left <= 0) finishAdvance();
    },
    ryvaneFirstFrame: function () {
      ryvane.firstFrameMs = Math.round(performance.now() - started);
      screenEl.className = 'gone';
      console.log('PAGE: first frame ' + ryvane.firstFrameMs + ' ms after the page started loading');
    },
  };
  ryvane.summary = function () {
    if (!window.Module._ryvane_summary) return null;
    return JSON.parse(window.Module.UTF8ToString(window.Module._ryvane_summary()));
  };
  ryvane.savesPending = function () {
    return window.Module.ryvaneSavesPending ? window.Module.ryvaneSavesPending() : false;
  };

  // The first touch: full screen (phones), and the browser's audio context may run from now on.
  var askedFullscreen = false;
  function firstTouch(event) {
    var root = document.documentElement;
    if (!askedFullscreen && event.pointerType === 'touch' && !document.fullscreenElement && root.requestFullscreen) {
      askedFullscreen = true;
      root.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
    }
    var sdl = window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'running') {
      window.removeEventListener('pointerdown', firstTouch, true);
    }
  }
  window.addEventListener('pointerdown', firstTouch, true);
  // A rotated phone reports its new size a moment late on some browsers; tell the game again.
  window.addEventListener('orientationchange', function () {
    setTimeout(function () { window.dispatchEvent(new Event('resize')); }, 250);
  });

  var script = document.createElement('script');
  script.src = 'ryvane.js';
  script.onerror = function () { fail('The game could not be downloaded (ryvane.js). Check the connection and reload.'); };
  document.body.appendChild(script);
})();
