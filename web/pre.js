// The page's side of the program (prepended to qzlaby.js): where the files live,
// the configuration file kept in IndexedDB, the status line and the end of the game.
//
//   /data/         the help and icon files, preloaded (the current directory)
//   /labyrinthe/   the program's directory (the program is /labyrinthe/qzlaby), kept
//                  in IndexedDB: its configuration file qzlaby.CFG, the options'
//                  qzlaby.OPT and the maze left in progress, qzlaby.SAV
Module['thisProgram'] = '/labyrinthe/qzlaby';
// index.html?maze=40x36-48213 starts with that maze: --maze VALUE, as on the
// command line (the value as it stands; the program judges it).
Module['arguments'] = (function () {
  var maze = typeof location !== 'undefined' ? new URLSearchParams(location.search).get('maze') : null;
  return maze !== null ? ['--maze', maze] : [];
})();

(function () {
  var home = '/labyrinthe';
  var syncing = false;
  var again = false;
  var syncs = 0;
  var printed = [];  // what the program wrote to its standard output
  var warned = false;  // the status line holds a warning
  var keepAsked = false;  // the browser was asked to keep the saved files

  function status(text) {
    var line = document.getElementById('status');
    if (line) line.textContent = text;
  }

  // A browser short of space may clear what a site keeps, unless asked to keep
  // it: asked once, at the first save.
  function askToKeep() {
    if (keepAsked) return;
    keepAsked = true;
    if (!navigator.storage || typeof navigator.storage.persist !== 'function') return;
    try {
      Promise.resolve(navigator.storage.persist()).catch(function () {});
    } catch (e) {}
  }

  // Writes the program's directory back to IndexedDB; one sync at a time.
  function persist() {
    askToKeep();
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) status('Le fichier de configuration n\u2019a pas pu \u00eatre conserv\u00e9 dans le navigateur.');
      else document.body.dataset.saved = String(++syncs);
      if (again) {
        again = false;
        persist();
      }
    });
  }

  function inHome(path) {
    if (typeof path !== 'string') return false;
    if (path.charAt(0) !== '/') path = FS.cwd() + '/' + path;
    return path.indexOf(home + '/') === 0;
  }

  // Every change under the program's directory goes to IndexedDB once done.
  function watchFiles() {
    var close = FS.close;
    FS.close = function (stream) {
      var result = close.apply(this, arguments);
      if (stream && inHome(stream.path) && (stream.flags & 3) !== 0) persist();
      return result;
    };
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (inHome(from) || inHome(to)) persist();
      return result;
    };
    var unlink = FS.unlink;
    FS.unlink = function (path) {
      var result = unlink.apply(this, arguments);
      if (inHome(path)) persist();
      return result;
    };
  }

  function ended(text) {
    // The end text stands on a cleared picture: nothing of the last box shows.
    var canvas = document.getElementById('screen');
    if (canvas) {
      var context = canvas.getContext('2d');
      if (context) {
        context.fillStyle = '#000';
        context.fillRect(0, 0, canvas.width, canvas.height);
      }
    }
    var note = document.getElementById('focus-note');
    if (note) note.hidden = true;
    var info = document.getElementById('info');  // the game's title line: no game is left
    if (info) info.textContent = '';
    var keys = document.getElementById('keys');  // nothing is left for them to press
    if (keys) keys.hidden = true;
    var end = document.getElementById('end');
    if (end) {
      // A program that could not start says why on its standard output.
      document.getElementById('end-text').textContent = printed.length ? printed.join('\n') + '\n\n' + text : text;
      end.hidden = false;
      document.getElementById('restart').focus();
    }
    document.body.dataset.state = 'ended';
  }

  // The preloaded files' own step may already be in the list.
  if (!Module['preRun']) Module['preRun'] = [];
  else if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'].push(function () {
    FS.mkdir(home);
    FS.mount(IDBFS, {}, home);
    try { FS.mkdir('/data'); } catch (e) {}
    FS.chdir('/data');
    addRunDependency('configuration');
    FS.syncfs(true, function (error) {
      if (error) {
        status('Le navigateur ne garde pas de fichiers : la configuration vaudra pour cette visite.');
        warned = true;
      }
      removeRunDependency('configuration');
    });
    watchFiles();
    // The page's address may choose the display as BGIDRIV does on the desktop:
    // index.html?BGIDRIV=WINDOW;1 gives the 640 x 350 screen.
    var query = new URLSearchParams(location.search);
    var driver = query.get('BGIDRIV');
    if (driver !== null && typeof ENV !== 'undefined') ENV['BGIDRIV'] = driver;
    // index.html?scale=whole scales by whole factors only, as QZLABY_SCALE=whole does.
    var scale = query.get('scale');
    if (scale !== null && typeof ENV !== 'undefined') ENV['QZLABY_SCALE'] = scale;
  });
  // The kept maze straight into IndexedDB, its requests all made in this very
  // task: a page being closed runs no later turn for FS.syncfs to finish in.
  // The database is the one the first sync opened.
  function storeNow(name) {
    var db = IDBFS.dbs[home];
    if (!db) return false;
    var path = home + '/' + name;
    var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    if (FS.analyzePath(path).exists) {
      IDBFS.loadLocalEntry(path, function (error, entry) {
        if (!error) store.put(entry, path);
      });
    } else {
      store.delete(path);
    }
    if (typeof transaction.commit === 'function') transaction.commit();
    return true;
  }

  // A tab closed ends the game without a word: whenever the page is hidden or
  // left, the game keeps what it would keep at its end (the maze in progress),
  // and that goes to IndexedDB at once.
  var kept = 0;
  function keep() {
    if (document.body.dataset.state !== 'running' || typeof Module['_web_page_hidden'] !== 'function') return;
    try {
      Module['_web_page_hidden']();
      if (storeNow('qzlaby.SAV')) document.body.dataset.kept = String(++kept);
    } catch (e) {
      console.warn(e);
    }
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') keep();
  });
  window.addEventListener('pagehide', keep);

  Module['onRuntimeInitialized'] = function () {
    if (!warned) status('');
    document.body.dataset.state = 'running';
  };
  Module['onExit'] = function () {
    ended('La partie est termin\u00e9e. Merci d\u2019avoir jou\u00e9 !');
  };
  Module['onAbort'] = function () {
    ended('Le jeu s\u2019est arr\u00eat\u00e9 sur une erreur.');
  };
  Module['print'] = function (text) {
    printed.push(text.replace(/[\u0007\r]/g, ''));
    console.log(text);
  };
  // What the program says on its standard error (a bad maze in the address)
  // stands in the status line, as text, its lines one after the other; the
  // run time's own warnings stay in the console.
  var errors = [];
  Module['printErr'] = function (text) {
    console.warn(text);
    var line = String(text).replace(/[\u0000-\u001f\u007f]/g, '').trim();
    if (line.indexOf('qzlaby') !== 0) return;
    errors.push(line);
    status(errors.join(' '));
    warned = true;
  };
})();
