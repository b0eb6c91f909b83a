// The JavaScript half of the web display: the canvas and the area it may fill,
// the browser's keyboard, pointer, touch and gamepad events queued for the
// program, the wait that returns to the browser, and the speaker's square wave
// through Web Audio.
//
// The page (web/index.html) holds <canvas id="screen"> inside <div id="stage">,
// the touch keys (#keys, buttons with data-usage or data-walk), the hidden text
// field (#typing) and the line that asks for a click (#focus-note).
//
// Touch: a tap is a left click at its place. A finger that moves SLOP_PX is a
// swipe, wherever on the page it starts (outside the touch keys): it types an
// arrow key for each step's worth of its travel, the step being what the
// program gives for the view under it (web_swipe_area: the maze's square, the
// help text's line) or STEP_PX; over the help text the content follows the
// finger (finger up, Down). A swipe that comes to rest for HOLD_MS walks on like
// a held arrow key (one step every repeat delay) until it moves or lifts; on
// the maze, one whose last RUN_STEPS steps or more went one way runs to the
// next junction instead (the arrow with Shift). A finger held still for HOLD_MS
// on the picture, away from the maze, is a held left button that follows it;
// on the maze it stays a swipe to come. Two fingers tapped together answer
// Esc; two fingers that move zoom the picture around their middle (1x to
// ZOOM_MAX, a CSS transform of the canvas, whose client rectangle the mapping
// of touches and the pointer already follows) and pan it; a double tap while
// zoomed gives the whole picture back. The zoom stays over new layouts. The
// program tells where a line of text is edited (web_text_entry): a tap there
// brings up the phone's keyboard through the hidden field, whose input reaches
// the program as keys.
//
// Gamepads: only those in the browser's standard mapping, whose buttons and
// axes are those of the gamepad map.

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
    touches: null,       // pointerId: the state of a finger on the page (a Map, made by listen)
    pair: null,          // two fingers under way: {start, quick, moved, left, done, base}
    zoom: {z: 1, x: 0, y: 0},  // stage point p shows at z * p + (x, y), in CSS pixels
    lastTouchTap: null,  // {x, y, at} of the last tap, in client pixels
    ZOOM_MAX: 4,
    DOUBLE_MS: 350,      // two taps closer in time are a double tap
    DOUBLE_PX: 40,       // ... and closer in place
    RUN_STEPS: 2,        // a swipe's run of this many steps that rests runs to the junction
    touched: false,      // a touch has been seen: the touch keys may show
    entry: null,         // the line being edited: {x, y, w, h, digits} in screen pixels
    swipe: null,         // what a swipe moves: {x, y, w, h, stepX, stepY, drags} in screen pixels
    lastTap: null,       // {x, y, at} of the last tap, in screen pixels
    pads: {},            // index: the buttons and axes last sent
    polling: 0,          // the animation frame of the gamepad poll
    padsWatched: false,  // whether the page listens for gamepads
    touched: false,      // whether a key, click or touch has reached the page
    HOLD_MS: 300,
    SLOP_PX: 10,         // a touch that moves less is a tap or a hold
    STEP_PX: 24,         // a swipe's step where the program gives none
    MIN_STEP_PX: 6,      // the finest step a finger aims at
    PAIR_MS: 400,
    KEYS_PX: 150,        // the height the two rows of touch keys need (web/index.html)
    SIDE_PX: 160,        // the width the cross of arrows needs beside the picture
    REST_MS: 400,        // the shortest wait that is a rest (web_rest); the game's own pauses are shorter
    rest: 0,             // the coming wait is a rest of this many ms (web_rest)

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
                 Numpad9: 97, Numpad0: 98, NumpadDecimal: 99, IntlBackslash: 100, Pause: 72};
      for (var k in nav) u[k] = nav[k];
      return u;
    })(),

    push: function (event) {
      WebScreen.events.push(event);
      if (WebScreen.wake) WebScreen.wake();
    },

    // The fewest device pixels that are an exact number of 1/64 CSS pixels (1
    // when the ratio has none up to 64: a browser zoom).
    pixelStep: function (ratio) {
      for (var n = 1; n <= 64; n++) {
        var css = n / ratio * 64;
        if (Math.abs(css - Math.round(css)) < 1e-9) return n;
      }
      return 1;
    },

    // The stage's area on the page's device pixels, between the first and the
    // last multiples of the step inside it: {x, y, w, h, step} in device pixels
    // from the page's corner, the ratio, and the stage's corner in CSS pixels.
    area: function () {
      var ratio = window.devicePixelRatio || 1;
      var step = WebScreen.pixelStep(ratio);
      var stage = document.getElementById('stage').getBoundingClientRect();
      var first = function (v) { return Math.ceil(v * ratio / step - 1e-6) * step; };
      var last = function (v) { return Math.floor(v * ratio / step + 1e-6) * step; };
      var x = first(stage.left), y = first(stage.top);
      return {x: x, y: y, w: Math.max(last(stage.right) - x, 0), h: Math.max(last(stage.bottom) - y, 0), step: step,
              ratio: ratio, stageX: stage.left, stageY: stage.top};
    },

    key: function (usage) {
      WebScreen.push({kind: 1, usage: usage, text: 0, mods: 0});
    },

    // The area the picture may fill, in CSS pixels, and the stage's height for
    // it. On a touch screen the touch keys come under the picture where the
    // picture at the full width leaves room for them (a phone upright), else
    // beside it where the picture at the full height leaves room on both sides
    // (a phone on its side, in full screen too, and the installed app).
    layout: function () {
      var stage = document.getElementById('stage');
      if (!stage) return;
      var bar = document.getElementById('bar');
      var info = document.getElementById('info');
      var keys = document.getElementById('keys');
      var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
      var areaW = document.documentElement.clientWidth;
      var barH = bar ? bar.offsetHeight : 0;
      var areaH = window.innerHeight - barH - (info ? info.offsetHeight : 0);
      var place = '';
      if (keys && (coarse || WebScreen.touched) && document.body.dataset.state !== 'ended') {
        // The canvas keeps to whole steps of device pixels (WebScreen.area): a little more room for that.
        var ratio = window.devicePixelRatio || 1;
        var slack = 2 * WebScreen.pixelStep(ratio) / ratio;
        var pictureH = Math.ceil(areaW * WebScreen.height / WebScreen.width + slack);
        var side = Math.floor((areaW - Math.ceil(areaH * WebScreen.width / WebScreen.height)) / 2);
        if (areaH - pictureH >= WebScreen.KEYS_PX) {
          place = 'under';
          areaH = pictureH;
        } else if (side >= WebScreen.SIDE_PX) {
          place = 'beside';
          keys.style.top = barH + 'px';
          keys.style.height = Math.max(areaH, 1) + 'px';
          keys.style.setProperty('--side', (side - 16) + 'px');
        }
      }
      if (keys) {
        keys.hidden = place === '';
        keys.classList.toggle('beside', place === 'beside');
        if (place !== 'beside') keys.style.top = keys.style.height = '';
      }
      stage.style.height = Math.max(areaH, 1) + 'px';
      WebScreen.push({kind: 5});
    },

    // The whole page goes full screen: the status line and the touch keys stay.
    toggleFullscreen: function () {
      var page = document.documentElement;
      if (document.fullscreenElement) document.exitFullscreen();
      else if (page.requestFullscreen) page.requestFullscreen().catch(function () {});
      WebScreen.focus();
    },

    focus: function () {
      if (WebScreen.canvas && document.activeElement !== WebScreen.canvas) WebScreen.canvas.focus({preventScroll: true});
    },

    // The line asking for a click shows while the game runs without the keyboard.
    noteFocus: function () {
      var note = document.getElementById('focus-note');
      if (!note) return;
      var active = document.activeElement;
      var playing = document.body.dataset.state === 'running';
      note.hidden = !playing || active === WebScreen.canvas || active === document.getElementById('typing');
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
    // Ctrl+F5 is the game's screenshot key, not the browser's reload.
    browserKey: function (e) {
      if (e.code === 'F5' && e.ctrlKey && !e.shiftKey && !e.altKey) return false;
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
      if (e.repeat && e.code === 'F5') return;  // one screenshot a press
      var altGraph = e.getModifierState && e.getModifierState('AltGraph');
      var mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGraph ? 2 : 0) | (e.altKey && !altGraph ? 4 : 0);
      WebScreen.push({kind: 1, usage: usage, text: text, mods: mods});
    },

    // A client position to the canvas's device pixel under it.
    devicePoint: function (clientX, clientY) {
      var rect = WebScreen.canvas.getBoundingClientRect();
      if (rect.width <= 0 || rect.height <= 0) return null;
      return {x: Math.floor((clientX - rect.left) * WebScreen.canvas.width / rect.width),
              y: Math.floor((clientY - rect.top) * WebScreen.canvas.height / rect.height)};
    },

    pointerTo: function (clientX, clientY, buttons) {
      var p = WebScreen.devicePoint(clientX, clientY);
      if (p) WebScreen.push({kind: 2, x: p.x, y: p.y, buttons: buttons});
    },

    // The screen pixel under a client position (for the edited line's place).
    screenPoint: function (clientX, clientY) {
      var rect = WebScreen.canvas.getBoundingClientRect();
      if (rect.width <= 0 || rect.height <= 0) return null;
      return {x: (clientX - rect.left) * WebScreen.width / rect.width,
              y: (clientY - rect.top) * WebScreen.height / rect.height};
    },

    pointer: function (e) {
      if (e.pointerType === 'touch') return;
      WebScreen.pointerTo(e.clientX, e.clientY, e.buttons & 7);
    },

    // Touch ---------------------------------------------------------------

    // Directions: 0 up, 1 down, 2 left, 3 right (the display's walking directions).
    walk: function (direction) {
      WebScreen.push({kind: 6, index: direction});
    },

    steps: function (direction, count) {
      if (count > 0) WebScreen.push({kind: 9, index: direction, buttons: count});
    },

    // The screen point under a client position when it is on the picture, else null.
    onPicture: function (clientX, clientY) {
      var p = WebScreen.screenPoint(clientX, clientY);
      return p && p.x >= 0 && p.y >= 0 && p.x < WebScreen.width && p.y < WebScreen.height ? p : null;
    },

    // What a touch starting at the place moves: the help text dragged, the maze
    // walked (on it or not), or arrow keys at the page's own step; each step in
    // CSS pixels.
    swipeKind: function (clientX, clientY) {
      var area = WebScreen.swipe;
      var p = WebScreen.onPicture(clientX, clientY);
      var inside = !!(area && p && p.x >= area.x && p.y >= area.y && p.x < area.x + area.w && p.y < area.y + area.h);
      var rect = WebScreen.canvas.getBoundingClientRect();
      var cssPerPixel = rect.width > 0 ? rect.width / WebScreen.width : 1;
      var size = function (step) {
        return step > 0 ? Math.max(step * cssPerPixel, WebScreen.MIN_STEP_PX) : Infinity;
      };
      if (area && area.drags && inside) return {drags: true, onArea: true, stepX: Infinity, stepY: size(area.stepY)};
      if (area && !area.drags) {
        return {drags: false, onArea: inside, walks: true, stepX: size(area.stepX), stepY: size(area.stepY)};
      }
      return {drags: false, onArea: false, stepX: WebScreen.STEP_PX, stepY: WebScreen.STEP_PX};
    },

    isControl: function (target) {
      return !!(target && target.closest && target.closest('button, input, a, progress'));
    },

    onTouchDown: function (e) {
      if (e.pointerType !== 'touch' || WebScreen.isControl(e.target)) return;
      e.preventDefault();
      WebScreen.startAudio();
      if (!WebScreen.touched) {
        WebScreen.touched = true;
        WebScreen.layout();
      }
      if (document.activeElement !== document.getElementById('typing')) WebScreen.focus();
      var touches = WebScreen.touches;
      var now = performance.now();
      // A second finger beside a first one that has done nothing yet: a pair,
      // which zooms if it moves and answers Esc if it was put down soon and lifts still.
      if (touches.size === 1 && !WebScreen.pair) {
        var first = touches.values().next().value;
        if (first.mode === 'pending') {
          clearTimeout(first.timer);
          first.mode = 'pair';
          var second = {mode: 'pair', x0: e.clientX, y0: e.clientY, x: e.clientX, y: e.clientY, start: now};
          WebScreen.pair = {start: first.start, quick: now - first.start < WebScreen.PAIR_MS, moved: false, left: 2,
                            done: false, fingers: [first, second], base: WebScreen.pinchBase(first, second)};
          touches.set(e.pointerId, second);
          return;
        }
      }
      if (touches.size > 0) return;  // a further finger does nothing
      var kind = WebScreen.swipeKind(e.clientX, e.clientY);
      var onPicture = WebScreen.onPicture(e.clientX, e.clientY) !== null;
      var touch = {mode: 'pending', x0: e.clientX, y0: e.clientY, x: e.clientX, y: e.clientY, start: now,
                   kind: kind, onPicture: onPicture, ax: e.clientX, ay: e.clientY, direction: -1,
                   timer: 0, still: 0, repeating: false, restX: 0, restY: 0, run: 0};
      // Held still on the picture: a held left button, except where the finger walks.
      if (onPicture && !kind.drags && !kind.onArea) {
        touch.timer = setTimeout(function () {
          if (touch.mode !== 'pending') return;
          touch.mode = 'hold';
          WebScreen.pointerTo(touch.x, touch.y, 1);
        }, WebScreen.HOLD_MS);
      }
      touches.set(e.pointerId, touch);
      if (onPicture) WebScreen.pointerTo(e.clientX, e.clientY, 0);
    },

    onTouchMove: function (e) {
      var touch = WebScreen.touches.get(e.pointerId);
      if (!touch) return;
      e.preventDefault();
      var far = Math.max(Math.abs(e.clientX - touch.x0), Math.abs(e.clientY - touch.y0)) >= WebScreen.SLOP_PX;
      touch.x = e.clientX;
      touch.y = e.clientY;
      if (touch.mode === 'pair') {
        var pair = WebScreen.pair;
        if (far) pair.moved = true;
        if (pair.moved && !pair.done) WebScreen.pinch(pair);
      } else if (touch.mode === 'hold') {
        WebScreen.pointerTo(e.clientX, e.clientY, 1);
      } else if (touch.mode === 'swipe' || far) {
        clearTimeout(touch.timer);
        touch.mode = 'swipe';
        WebScreen.travel(touch);
      }
    },

    // The swipe's travel since its last step, as whole steps; a rest walks on.
    travel: function (touch) {
      if (touch.repeating) {
        if (Math.max(Math.abs(touch.x - touch.restX), Math.abs(touch.y - touch.restY)) < WebScreen.SLOP_PX) return;
        touch.repeating = false;  // moving again: the steps count from here
        touch.run = 0;
        WebScreen.walk(-1);
        touch.ax = touch.x;
        touch.ay = touch.y;
      }
      var kind = touch.kind;
      var dx = touch.x - touch.ax, dy = touch.y - touch.ay;
      var n;
      if (kind.drags) {
        n = Math.trunc(dy / kind.stepY);
        if (n !== 0) {
          WebScreen.steps(n < 0 ? 1 : 0, Math.abs(n));  // the finger up shows the lines below
          touch.ay += n * kind.stepY;
        }
        touch.ax = touch.x;
        return;
      }
      // The steps taken one way in a row, since the swipe turned or rested.
      var went = function (direction, count) {
        touch.run = direction === touch.direction ? touch.run + count : count;
        touch.direction = direction;
        WebScreen.steps(direction, count);
      };
      if (Math.abs(dx) / kind.stepX >= Math.abs(dy) / kind.stepY) {
        n = Math.trunc(dx / kind.stepX);
        if (n !== 0) {
          went(n < 0 ? 2 : 3, Math.abs(n));
          touch.ax += n * kind.stepX;
          touch.ay = touch.y;  // a little drift across the way is forgiven
        }
      } else {
        n = Math.trunc(dy / kind.stepY);
        if (n !== 0) {
          went(n < 0 ? 0 : 1, Math.abs(n));
          touch.ay += n * kind.stepY;
          touch.ax = touch.x;
        }
      }
      clearTimeout(touch.still);
      touch.still = setTimeout(function () {
        if (touch.mode !== 'swipe' || touch.direction < 0 || touch.repeating) return;
        if (touch.run >= WebScreen.RUN_STEPS && kind.walks) {
          // Shift with the arrow: the walk to the next junction, once; moving on steps again.
          touch.run = 0;
          WebScreen.push({kind: 1, usage: [82, 81, 80, 79][touch.direction], text: 0, mods: 1});
          return;
        }
        touch.repeating = true;
        touch.restX = touch.x;
        touch.restY = touch.y;
        WebScreen.walk(touch.direction);
      }, WebScreen.HOLD_MS);
    },

    onTouchUp: function (e) {
      var touch = WebScreen.touches.get(e.pointerId);
      if (!touch) return;
      e.preventDefault();
      WebScreen.touches.delete(e.pointerId);
      clearTimeout(touch.timer);
      clearTimeout(touch.still);
      var cancelled = e.type === 'pointercancel';
      if (touch.mode === 'pair') {
        var pair = WebScreen.pair;
        if (pair) pair.done = true;  // one finger left: the zoom stands
        if (pair && --pair.left === 0) {
          WebScreen.pair = null;
          if (!cancelled && pair.quick && !pair.moved && performance.now() - pair.start < 2 * WebScreen.PAIR_MS) {
            WebScreen.key(41);
          }
        }
      } else if (touch.mode === 'hold') {
        WebScreen.pointerTo(e.clientX, e.clientY, 0);
      } else if (touch.mode === 'swipe') {
        if (touch.repeating) WebScreen.walk(-1);
      } else if (!cancelled) {
        // While zoomed, a second tap soon beside the first gives the whole picture back.
        var last = WebScreen.lastTouchTap, now = performance.now();
        if (WebScreen.zoom.z > 1 && last && now - last.at < WebScreen.DOUBLE_MS &&
            Math.max(Math.abs(touch.x0 - last.x), Math.abs(touch.y0 - last.y)) < WebScreen.DOUBLE_PX) {
          WebScreen.lastTouchTap = null;
          WebScreen.zoomTo(1, 0, 0);
          return;
        }
        WebScreen.lastTouchTap = {x: touch.x0, y: touch.y0, at: now};
        if (touch.onPicture) WebScreen.tap(touch.x0, touch.y0);
      }
    },

    // Zoom ----------------------------------------------------------------

    // A client position in the stage's CSS pixels.
    stagePoint: function (clientX, clientY) {
      var stage = document.getElementById('stage').getBoundingClientRect();
      return {x: clientX - stage.left, y: clientY - stage.top};
    },

    // What a pinch starts from: the zoom, the fingers' middle and their distance.
    pinchBase: function (a, b) {
      var m = WebScreen.stagePoint((a.x + b.x) / 2, (a.y + b.y) / 2);
      var zoom = WebScreen.zoom;
      return {z: zoom.z, x: zoom.x, y: zoom.y, mx: m.x, my: m.y, d: Math.max(Math.hypot(a.x - b.x, a.y - b.y), 1)};
    },

    // The stage point that was under the fingers' middle stays under it, at the
    // zoom their distance gives.
    pinch: function (pair) {
      var a = pair.fingers[0], b = pair.fingers[1], base = pair.base;
      var m = WebScreen.stagePoint((a.x + b.x) / 2, (a.y + b.y) / 2);
      var z = Math.min(Math.max(base.z * Math.hypot(a.x - b.x, a.y - b.y) / base.d, 1), WebScreen.ZOOM_MAX);
      var cx = (base.mx - base.x) / base.z, cy = (base.my - base.y) / base.z;
      WebScreen.zoomTo(z, m.x - z * cx, m.y - z * cy);
    },

    zoomTo: function (z, x, y) {
      WebScreen.zoom = {z: z, x: x, y: y};
      WebScreen.applyZoom();
    },

    // Keeps the zoomed picture over the stage (centred where it is narrower)
    // and sets the canvas's transform.
    applyZoom: function () {
      var canvas = WebScreen.canvas;
      var stage = document.getElementById('stage');
      if (!canvas || !stage) return;
      var zoom = WebScreen.zoom;
      var left = parseFloat(canvas.style.left) || 0, top = parseFloat(canvas.style.top) || 0;
      var width = parseFloat(canvas.style.width) || 0, height = parseFloat(canvas.style.height) || 0;
      var fit = function (t, at, size, room) {
        if (zoom.z * size <= room) return (room - zoom.z * size) / 2 - zoom.z * at;
        return Math.min(Math.max(t, room - zoom.z * (at + size)), -zoom.z * at);
      };
      if (zoom.z <= 1) {
        zoom.z = 1;
        zoom.x = zoom.y = 0;
      } else {
        zoom.x = fit(zoom.x, left, width, stage.clientWidth);
        zoom.y = fit(zoom.y, top, height, stage.clientHeight);
      }
      document.body.dataset.zoom = String(Math.round(zoom.z * 100) / 100);
      if (zoom.z === 1) {
        canvas.style.transform = '';
        return;
      }
      canvas.style.transformOrigin = '0 0';
      canvas.style.transform = 'translate(' + ((zoom.z - 1) * left + zoom.x) + 'px, ' + ((zoom.z - 1) * top + zoom.y) +
                               'px) scale(' + zoom.z + ')';
    },

    // A click at the place, its release a moment later so that it comes in a later turn.
    tap: function (clientX, clientY) {
      WebScreen.pointerTo(clientX, clientY, 1);
      setTimeout(function () { WebScreen.pointerTo(clientX, clientY, 0); }, 30);
      var p = WebScreen.screenPoint(clientX, clientY);
      if (!p) return;
      WebScreen.lastTap = {x: p.x, y: p.y, at: performance.now()};
      if (WebScreen.inEntry(p)) WebScreen.startTyping();
    },

    inEntry: function (p) {
      var r = WebScreen.entry;
      return r !== null && p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
    },

    // The phone's keyboard comes up for the hidden field, in the gesture's own handler.
    startTyping: function () {
      var field = document.getElementById('typing');
      if (!field || !WebScreen.entry) return;
      field.setAttribute('inputmode', WebScreen.entry.digits ? 'numeric' : 'text');
      field.value = '';
      if (document.activeElement !== field) field.focus({preventScroll: true});
    },

    stopTyping: function () {
      var field = document.getElementById('typing');
      if (field && document.activeElement === field) WebScreen.focus();
    },

    // Characters typed into the hidden field become keys; the field stays empty.
    onTypingInput: function (e) {
      var type = e.inputType || '';
      if (type.indexOf('delete') === 0) {
        WebScreen.key(type === 'deleteContentForward' ? 76 : 42);
      } else if (type === 'insertLineBreak' || type === 'insertParagraph') {
        WebScreen.key(40);
      } else if (e.data) {
        for (var i = 0; i < e.data.length; ) {
          var c = e.data.codePointAt(i);
          i += c > 0xFFFF ? 2 : 1;
          if (c >= 0x20) WebScreen.push({kind: 1, usage: 0, text: c, mods: 0});
        }
      }
      e.preventDefault();
    },

    onTypingKey: function (e) {
      // Keys with no character (Backspace, Enter, Esc, Tab, arrows) go as keys;
      // characters come through beforeinput, as the phone's keyboard gives them.
      var usage = WebScreen.usages[e.code] || 0;
      var named = {Backspace: 42, Enter: 40, Escape: 41, Tab: 43, ArrowLeft: 80, ArrowRight: 79,
                   ArrowUp: 82, ArrowDown: 81, Delete: 76, Home: 74, End: 77};
      if (e.key in named) {
        e.preventDefault();
        WebScreen.key(usage || named[e.key]);
      }
    },

    // Gamepads -----------------------------------------------------------

    // A pad in another mapping has its buttons and axes in an order of its own:
    // it is left alone (a pad that leaves the standard mapping lets go first).
    pollPads: function () {
      WebScreen.polling = 0;
      var pads = navigator.getGamepads ? navigator.getGamepads() : [];
      var any = false;
      for (var i = 0; i < pads.length; i++) {
        var pad = pads[i];
        if (!pad || !pad.connected || pad.index > 3) continue;
        if (pad.mapping !== 'standard') {
          WebScreen.releasePad(pad.index);
          continue;
        }
        any = true;
        var last = WebScreen.pads[pad.index] || (WebScreen.pads[pad.index] = {buttons: [], x: 0, y: 0});
        for (var b = 0; b < pad.buttons.length && b < 17; b++) {
          var down = !!(pad.buttons[b] && pad.buttons[b].pressed);
          if (down !== !!last.buttons[b]) {
            last.buttons[b] = down;
            WebScreen.startAudio();
            WebScreen.push({kind: 7, usage: b, buttons: down ? 1 : 0, index: pad.index});
          }
        }
        var x = Math.round((pad.axes[0] || 0) * 1000), y = Math.round((pad.axes[1] || 0) * 1000);
        if (Math.abs(x - last.x) >= 20 || Math.abs(y - last.y) >= 20) {
          last.x = x;
          last.y = y;
          WebScreen.push({kind: 8, x: x, y: y, index: pad.index});
        }
      }
      if (any) WebScreen.polling = requestAnimationFrame(WebScreen.pollPads);
    },

    startPads: function () {
      if (WebScreen.padsWatched && !WebScreen.polling) WebScreen.polling = requestAnimationFrame(WebScreen.pollPads);
    },

    // Chromium samples gamepads on a thread of its own from the first
    // getGamepads() or gamepadconnected listener on, pad or none: the page
    // listens only once someone has used it, while it is shown and has the
    // focus. A pad found is polled until it goes or the page is left, and
    // looked for again when the page comes back.
    watchPads: function () {
      var want = WebScreen.touched && document.visibilityState === 'visible' && document.hasFocus();
      if (want === WebScreen.padsWatched) return;
      WebScreen.padsWatched = want;
      if (want) {
        window.addEventListener('gamepadconnected', WebScreen.startPads);
        window.addEventListener('gamepaddisconnected', WebScreen.onPadGone);
        WebScreen.startPads();  // a pad found before is not announced again
        return;
      }
      window.removeEventListener('gamepadconnected', WebScreen.startPads);
      window.removeEventListener('gamepaddisconnected', WebScreen.onPadGone);
      if (WebScreen.polling) cancelAnimationFrame(WebScreen.polling);
      WebScreen.polling = 0;
      for (var index in WebScreen.pads) WebScreen.releasePad(Number(index));
    },

    onPageUsed: function () {
      if (WebScreen.touched) return;
      WebScreen.touched = true;
      WebScreen.watchPads();
    },

    // Whatever the pad held is let go.
    releasePad: function (index) {
      var last = WebScreen.pads[index];
      if (!last) return;
      for (var b = 0; b < last.buttons.length; b++) {
        if (last.buttons[b]) WebScreen.push({kind: 7, usage: b, buttons: 0, index: index});
      }
      if (last.x || last.y) WebScreen.push({kind: 8, x: 0, y: 0, index: index});
      delete WebScreen.pads[index];
    },

    onPadGone: function (e) {
      WebScreen.releasePad(e.gamepad ? e.gamepad.index : -1);
    },

    // The touch keys under the picture -----------------------------------

    listenKeys: function () {
      var keys = document.getElementById('keys');
      if (!keys) return;
      var buttons = keys.querySelectorAll('button');
      for (var i = 0; i < buttons.length; i++) {
        (function (button) {
          var walk = button.dataset.walk !== undefined ? Number(button.dataset.walk) : -1;
          var usage = Number(button.dataset.usage || 0);
          var held = false;
          button.addEventListener('pointerdown', function (e) {
            e.preventDefault();  // the focus stays on the canvas (or the hidden field)
            WebScreen.startAudio();
            if (button.setPointerCapture) button.setPointerCapture(e.pointerId);
            if (walk >= 0) {
              held = true;
              WebScreen.walk(walk);
            } else if (usage) {
              WebScreen.key(usage);
            }
          });
          var release = function () {
            if (!held) return;
            held = false;
            WebScreen.walk(-1);
          };
          button.addEventListener('pointerup', release);
          button.addEventListener('pointercancel', release);
          button.addEventListener('lostpointercapture', release);
          button.addEventListener('mousedown', function (e) { e.preventDefault(); });
          button.addEventListener('click', function (e) { e.preventDefault(); });
        })(buttons[i]);
      }
    },

    listen: function () {
      if (WebScreen.listening) return;
      WebScreen.listening = true;
      WebScreen.touches = new Map();
      var canvas = WebScreen.canvas;
      canvas.addEventListener('keydown', WebScreen.onKeyDown);
      canvas.addEventListener('keyup', function (e) { if (e.key === 'Alt') e.preventDefault(); });
      canvas.addEventListener('pointermove', WebScreen.pointer);
      canvas.addEventListener('pointerdown', function (e) {
        if (e.pointerType === 'touch') return;
        WebScreen.startAudio();
        WebScreen.focus();
        if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
        e.preventDefault();
        WebScreen.pointer(e);
      });
      canvas.addEventListener('pointerup', WebScreen.pointer);
      canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      // Touches anywhere on the page but its controls (the touch keys have their own).
      document.addEventListener('pointerdown', WebScreen.onTouchDown);
      document.addEventListener('pointermove', WebScreen.onTouchMove);
      document.addEventListener('pointerup', WebScreen.onTouchUp);
      document.addEventListener('pointercancel', WebScreen.onTouchUp);
      // Any click or tap on the page gives the canvas the keyboard back; the
      // page's own controls give it back once they are done.
      document.addEventListener('mousedown', function (e) {
        if (e.target.closest && e.target.closest('button, input')) return;
        e.preventDefault();
        WebScreen.focus();
      }, true);
      document.addEventListener('click', function (e) {
        if (e.target.closest && e.target.closest('#typing, #restart')) return;
        if (document.activeElement !== document.getElementById('typing')) WebScreen.focus();
      });
      canvas.addEventListener('focus', WebScreen.noteFocus);
      canvas.addEventListener('blur', function () { setTimeout(WebScreen.noteFocus, 0); });
      var field = document.getElementById('typing');
      if (field) {
        field.addEventListener('beforeinput', WebScreen.onTypingInput);
        field.addEventListener('keydown', WebScreen.onTypingKey);
        field.addEventListener('input', function () { field.value = ''; });
        field.addEventListener('focus', WebScreen.noteFocus);
        field.addEventListener('blur', function () { setTimeout(WebScreen.noteFocus, 0); });
      }
      window.addEventListener('blur', function () { WebScreen.push({kind: 4}); });
      document.addEventListener('visibilitychange', function () { WebScreen.push({kind: 3}); });
      window.addEventListener('resize', WebScreen.layout);
      document.addEventListener('fullscreenchange', function () {
        WebScreen.layout();
        WebScreen.push({kind: 3});
      });
      window.addEventListener('keydown', WebScreen.onPageUsed, true);
      window.addEventListener('pointerdown', WebScreen.onPageUsed, true);
      window.addEventListener('focus', WebScreen.watchPads);
      window.addEventListener('blur', WebScreen.watchPads);
      document.addEventListener('visibilitychange', WebScreen.watchPads);
      var button = document.getElementById('fullscreen');
      if (button) {
        button.addEventListener('click', function () {
          WebScreen.startAudio();
          WebScreen.toggleFullscreen();
        });
      }
      WebScreen.listenKeys();
    }
  },

  web_open__deps: ['$WebScreen'],
  web_open: function (width, height) {
    var canvas = document.getElementById('screen');
    WebScreen.canvas = canvas;
    WebScreen.width = width;
    WebScreen.height = height;
    // Desynchronized: the canvas's frames go to the display compositor
    // without the page's own frame and its commit, which saves a third of
    // the main thread's time a key and about half of Chromium's CPU a frame.
    // What the canvas holds is the same.
    WebScreen.context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    WebScreen.listen();
    WebScreen.layout();
    WebScreen.events = WebScreen.events.filter(function (e) { return e.kind !== 5; });  // measured at once
    WebScreen.focus();
    WebScreen.noteFocus();
  },

  web_close__deps: ['$WebScreen'],
  web_close: function () {
    WebScreen.tone(0);
  },

  // The area in device pixels, and the step in which canvas sizes and places
  // are kept (WebScreen.area).
  web_area__deps: ['$WebScreen'],
  web_area: function (width, height, step) {
    var area = WebScreen.area();
    HEAP32[width >> 2] = area.w;
    HEAP32[height >> 2] = area.h;
    HEAP32[step >> 2] = area.step;
  },

  // The canvas w x h device pixels at (x, y) of the area, on the step's device pixels.
  web_place__deps: ['$WebScreen'],
  web_place: function (x, y, w, h) {
    var canvas = WebScreen.canvas;
    var area = WebScreen.area();
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    var left = area.x + Math.floor(x / area.step) * area.step, top = area.y + Math.floor(y / area.step) * area.step;
    canvas.style.left = (left / area.ratio - area.stageX) + 'px';
    canvas.style.top = (top / area.ratio - area.stageY) + 'px';
    canvas.style.width = (w / area.ratio) + 'px';
    canvas.style.height = (h / area.ratio) + 'px';
    WebScreen.applyZoom();  // the zoom stays over a new place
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
    HEAP32[p + 7] = e.index === undefined ? 0 : e.index;
    return 1;
  },

  web_present__deps: ['$WebScreen'],
  web_present: function (rgba, width, height, x, y, w, h) {
    if (!WebScreen.context) return;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    WebScreen.context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
  },

  // A wait of REST_MS or more with nothing to draw and nothing queued is a rest:
  // Module.restingSince holds when it began, 0 outside one, and Module.restMs
  // how long it may last (the browser test
  // waits for it where it reads a finished picture).
  web_rest__deps: ['$WebScreen'],
  web_rest: function (ms) {
    WebScreen.rest = ms;
  },

  // Bytes the program made (a screenshot) handed to the browser as a download.
  web_download_png: function (name, rgba, width, height) {
    var picture = document.createElement('canvas');
    picture.width = width;
    picture.height = height;
    picture.getContext('2d').putImageData(
        new ImageData(new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4).buffer), width, height), 0, 0);
    var fileName = UTF8ToString(name);
    picture.toBlob(function (blob) {
      if (!blob) return;
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = fileName;
      link.hidden = true;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    }, 'image/png');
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
        Module['restingSince'] = 0;
        clearTimeout(timer);
        WebScreen.wake = null;
        runtimeKeepalivePop();
        callUserCallback(wakeUp);
      }
      if (WebScreen.events.length > 0) ms = 0;
      if (ms >= WebScreen.REST_MS && WebScreen.rest >= WebScreen.REST_MS) {
        Module['restingSince'] = performance.now();
        Module['restMs'] = ms;
      }
      WebScreen.rest = 0;
      runtimeKeepalivePush();
      timer = setTimeout(finish, ms);
      WebScreen.wake = function () { Promise.resolve().then(finish); };
    });
  },
#else
  web_wait: function (ms) {},
#endif

  // The line the program edits (screen pixels; w = 0: none), digits only or not.
  web_text_entry__deps: ['$WebScreen'],
  web_text_entry: function (x, y, w, h, digits) {
    if (w <= 0 || h <= 0) {
      WebScreen.entry = null;
      WebScreen.stopTyping();
      return;
    }
    WebScreen.entry = {x: x, y: y, w: w, h: h, digits: digits !== 0};
    // A tap that made the line the edited one brings the keyboard up as well.
    var tap = WebScreen.lastTap;
    if (tap && performance.now() - tap.at < 1000 && WebScreen.inEntry(tap)) WebScreen.startTyping();
  },

  web_swipe_area__deps: ['$WebScreen'],
  web_swipe_area: function (x, y, w, h, stepX, stepY, drags) {
    WebScreen.swipe = w > 0 && h > 0 ? {x: x, y: y, w: w, h: h, stepX: stepX, stepY: stepY, drags: drags !== 0} : null;
  },

  // The status line under the picture.
  web_status__deps: ['$WebScreen'],
  web_status: function (text) {
    var line = document.getElementById('info');
    if (line) line.textContent = UTF8ToString(text);
  },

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
