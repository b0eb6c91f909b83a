// The JavaScript half of the web display: the canvas, integer scaling, the
// browser's keyboard and pointer events queued for the program, the wait that
// returns to the browser, and the speaker's square wave through Web Audio.
// The page (web/index.html) holds a <canvas id="screen"> inside <div id="stage">.

mergeInto(LibraryManager.library, {
  $WebScreen: {
    canvas: null,
    context: null,
    width: 640,
    height: 480,
    events: [],
    wake: null,       // ends the current wait, when one is running
    audio: null,      // {context, oscillator, gain} after the first gesture
    hertz: 0,         // the tone the program asks for
    listening: false,

    // KeyboardEvent.code to USB HID usage (the key's position).
    usages: (function () {
      var u = {};
      var letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
      for (var i = 0; i < 26; i++) u['Key' + letters[i]] = 4 + i;
      for (var d = 1; d <= 9; d++) u['Digit' + d] = 29 + d;
      u.Digit0 = 39;
      var named = ['Enter', 'Escape', 'Backspace', 'Tab', 'Space', 'Minus', 'Equal', 'BracketLeft',
                   'BracketRight', 'Backslash', 'IntlHash', 'Semicolon', 'Quote', 'Backquote', 'Comma',
                   'Period', 'Slash'];
      for (var n = 0; n < named.length; n++) u[named[n]] = 40 + n;
      for (var f = 1; f <= 12; f++) u['F' + f] = 57 + f;
      var nav = {Insert: 73, Home: 74, PageUp: 75, Delete: 76, End: 77, PageDown: 78, ArrowRight: 79,
                 ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82, NumpadDivide: 84, NumpadMultiply: 85,
                 NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88, Numpad1: 89, Numpad2: 90,
                 Numpad3: 91, Numpad4: 92, Numpad5: 93, Numpad6: 94, Numpad7: 95, Numpad8: 96,
                 Numpad9: 97, Numpad0: 98, NumpadDecimal: 99, IntlBackslash: 100};
      for (var k in nav) u[k] = nav[k];
      return u;
    })(),

    push: function (event) {
      WebScreen.events.push(event);
      if (WebScreen.wake) WebScreen.wake();
    },

    // The largest integer scale in device pixels that fits the area; fractional
    // only when even one device pixel per screen pixel does not fit.
    fit: function () {
      var canvas = WebScreen.canvas;
      if (!canvas) return;
      var stage = document.getElementById('stage');
      var full = document.fullscreenElement === stage;
      var bar = document.getElementById('bar');
      var areaW = full ? window.innerWidth : document.documentElement.clientWidth;
      var areaH = full ? window.innerHeight : window.innerHeight - (bar ? bar.offsetHeight : 0);
      var ratio = window.devicePixelRatio || 1;
      var scale = Math.floor(Math.min(areaW * ratio / WebScreen.width, areaH * ratio / WebScreen.height));
      if (scale < 1) scale = Math.min(areaW * ratio / WebScreen.width, areaH * ratio / WebScreen.height);
      canvas.style.width = (WebScreen.width * scale / ratio) + 'px';
      canvas.style.height = (WebScreen.height * scale / ratio) + 'px';
    },

    toggleFullscreen: function () {
      var stage = document.getElementById('stage');
      if (document.fullscreenElement) document.exitFullscreen();
      else if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
      WebScreen.canvas.focus();
    },

    // Browsers start audio only after a user gesture; the context sleeps while silent.
    startAudio: function () {
      if (WebScreen.audio) return;
      if (navigator.userActivation && !navigator.userActivation.isActive) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        var context = new Context();
        var oscillator = context.createOscillator();
        var gain = context.createGain();
        oscillator.type = 'square';
        gain.gain.value = 0;
        oscillator.connect(gain);
        gain.connect(context.destination);
        oscillator.start();
        WebScreen.audio = {context: context, oscillator: oscillator, gain: gain};
        WebScreen.tone(WebScreen.hertz);
      } catch (e) {
        WebScreen.audio = null;
      }
    },

    tone: function (hertz) {
      WebScreen.hertz = hertz;
      var audio = WebScreen.audio;
      if (!audio) return;
      var now = audio.context.currentTime;
      if (hertz > 0 && hertz < audio.context.sampleRate / 2) {
        audio.oscillator.frequency.setValueAtTime(hertz, now);
        audio.gain.gain.setValueAtTime(0.07, now);
        if (audio.context.state !== 'running') audio.context.resume();
      } else {
        audio.gain.gain.setValueAtTime(0, now);
      }
    },

    // Keys the browser keeps: reload, its full screen and its developer tools.
    browserKey: function (e) {
      if (e.code === 'F5' || e.code === 'F11' || e.code === 'F12') return !e.altKey;
      return e.ctrlKey && !e.altKey && (e.code === 'KeyR' || (e.shiftKey && e.code === 'KeyI'));
    },

    onKeyDown: function (e) {
      WebScreen.startAudio();
      if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
        e.preventDefault();
        WebScreen.toggleFullscreen();
        return;
      }
      if (WebScreen.browserKey(e)) return;
      if (e.key === 'Alt') {
        e.preventDefault();  // Alt alone would reach the browser's menu bar
        return;
      }
      var usage = WebScreen.usages[e.code] || 0;
      var text = 0;
      if (e.key && e.key.length <= 2) {
        var c = e.key.codePointAt(0);
        if (String.fromCodePoint(c) === e.key && c >= 0x20) text = c;
      }
      if (usage === 0 && text === 0) return;  // a modifier, a dead key, an IME step
      e.preventDefault();
      var altGraph = e.getModifierState && e.getModifierState('AltGraph');
      var mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGraph ? 2 : 0) | (e.altKey && !altGraph ? 4 : 0);
      WebScreen.push({kind: 1, usage: usage, text: text, mods: mods});
    },

    pointer: function (e) {
      var rect = WebScreen.canvas.getBoundingClientRect();
      if (rect.width <= 0 || rect.height <= 0) return;
      var x = Math.floor((e.clientX - rect.left) * WebScreen.width / rect.width);
      var y = Math.floor((e.clientY - rect.top) * WebScreen.height / rect.height);
      WebScreen.push({kind: 2, x: x, y: y, buttons: e.buttons & 7});
    },

    listen: function () {
      if (WebScreen.listening) return;
      WebScreen.listening = true;
      var canvas = WebScreen.canvas;
      canvas.addEventListener('keydown', WebScreen.onKeyDown);
      canvas.addEventListener('keyup', function (e) { if (e.key === 'Alt') e.preventDefault(); });
      canvas.addEventListener('pointermove', WebScreen.pointer);
      canvas.addEventListener('pointerdown', function (e) {
        WebScreen.startAudio();
        canvas.focus();
        if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
        e.preventDefault();
        WebScreen.pointer(e);
      });
      canvas.addEventListener('pointerup', WebScreen.pointer);
      canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      window.addEventListener('blur', function () { WebScreen.push({kind: 4}); });
      document.addEventListener('visibilitychange', function () { WebScreen.push({kind: 3}); });
      window.addEventListener('resize', WebScreen.fit);
      document.addEventListener('fullscreenchange', function () {
        WebScreen.fit();
        WebScreen.push({kind: 3});
      });
      var button = document.getElementById('fullscreen');
      if (button) {
        button.addEventListener('click', function () {
          WebScreen.startAudio();
          WebScreen.toggleFullscreen();
        });
      }
    }
  },

  web_open__deps: ['$WebScreen'],
  web_open: function (width, height) {
    var canvas = document.getElementById('screen');
    WebScreen.canvas = canvas;
    WebScreen.width = width;
    WebScreen.height = height;
    canvas.width = width;
    canvas.height = height;
    WebScreen.context = canvas.getContext('2d', {alpha: false});
    WebScreen.listen();
    WebScreen.fit();
    canvas.focus();
  },

  web_close__deps: ['$WebScreen'],
  web_close: function () {
    WebScreen.tone(0);
  },

  web_next_event__deps: ['$WebScreen'],
  web_next_event: function (out) {
    var e = WebScreen.events.shift();
    if (!e) return 0;
    var p = out >> 2;
    HEAP32[p] = e.kind;
    HEAP32[p + 1] = e.usage || 0;
    HEAP32[p + 2] = e.text || 0;
    HEAP32[p + 3] = e.mods || 0;
    HEAP32[p + 4] = e.x || 0;
    HEAP32[p + 5] = e.y || 0;
    HEAP32[p + 6] = e.buttons || 0;
    return 1;
  },

  web_present__deps: ['$WebScreen'],
  web_present: function (rgba, width, height, x, y, w, h) {
    if (!WebScreen.context) return;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    WebScreen.context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
  },

#if ASYNCIFY
  // Like emscripten_sleep, but input ends the wait as soon as the event's own
  // handler is done. The run time stays alive while a wait is pending, and the
  // program's end after the last one ends the run time (Module.onExit).
  web_wait__deps: ['$WebScreen', '$Asyncify', '$callUserCallback', '$runtimeKeepalivePush',
                   '$runtimeKeepalivePop'],
  web_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      var done = false;
      var timer = 0;
      function finish() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        WebScreen.wake = null;
        runtimeKeepalivePop();
        callUserCallback(wakeUp);
      }
      if (WebScreen.events.length > 0) ms = 0;
      runtimeKeepalivePush();
      timer = setTimeout(finish, ms);
      WebScreen.wake = function () { Promise.resolve().then(finish); };
    });
  },
#else
  web_wait: function (ms) {},
#endif

  web_tone__deps: ['$WebScreen'],
  web_tone: function (hertz) {
    WebScreen.tone(hertz >>> 0);
  },

  // The audio context renders even silence: it sleeps while the speaker rests.
  web_audio_rest__deps: ['$WebScreen'],
  web_audio_rest: function () {
    var audio = WebScreen.audio;
    if (audio && audio.context.state === 'running' && WebScreen.hertz === 0) audio.context.suspend();
  },

  web_audio_running__deps: ['$WebScreen'],
  web_audio_running: function () {
    return WebScreen.audio && WebScreen.audio.context.state === 'running' ? 1 : 0;
  }
});
