// The page around the program (rotaletterino.js): the canvas it draws on, filling the window
// crisply; the VGA font drawn into bitmaps; the keys; the beep; the folder kept in the
// browser's IndexedDB; the Download and Upload of its files; the copy kept for use without the
// network. Loaded before the program.
var Module = (function() {
  'use strict';

  var folderPath = '/rotaletterino';
  var fontFamily = 'RotaletterinoVGA';
  var fontSize = 16;  // the size the VGA font was drawn at: its outlines fall on whole pixels

  var canvas = document.getElementById('screen');
  var area = document.getElementById('screen-area');
  var messageBox = document.getElementById('message');
  var downloadWhat = document.getElementById('download-what');
  // The frame at one canvas pixel a font pixel, as the program paints it; the canvas on the page
  // shows it enlarged.
  var frame = document.createElement('canvas');
  var frameContext = frame.getContext('2d');
  var screenContext = canvas.getContext('2d', {alpha: false});
  var running = false;

  function say(text, isError) {
    messageBox.textContent = text;
    messageBox.className = isError ? 'error' : '';
  }

  // --- The screen. ---

  // The frame fills the room. At a whole factor every font pixel is a square of whole pixels; the
  // largest whole factor that fits is kept while it fills the room within a few per cent (as the
  // window does). Above it the frame is scaled crisply: each canvas pixel takes the colours of the
  // font pixels it covers in the share it covers them, so a pixel inside a font pixel has its very
  // colour and only a pixel across two of them mixes theirs, never more. Below one, the frame is
  // shrunk smoothly.
  var wholeScaleSlack = 1.04;
  var scale = 1;
  var crisp = null;        // for a scale that is no whole factor: what each canvas pixel covers
  var framePixels = null;  // the frame's own pixels, which the crisp scale reads

  // For each canvas pixel along one side: the first frame pixel it covers and that pixel's share;
  // the rest is the next one's.
  function coverage(from, to) {
    var first = new Int32Array(to), share = new Float64Array(to), s = to / from;
    for (var i = 0; i < to; i++) {
      var a = i / s, b = (i + 1) / s, j = Math.min(from - 1, Math.floor(a));
      first[i] = j;
      share[i] = j + 1 >= from ? 1 : Math.min(1, (Math.min(j + 1, b) - a) * s);
    }
    return {first: first, share: share};
  }

  function fit() {
    if (!frame.width) return;
    var ratio = window.devicePixelRatio || 1;
    var roomWidth = Math.floor(area.clientWidth * ratio), roomHeight = Math.floor(area.clientHeight * ratio);
    var fits = Math.min(roomWidth / frame.width, roomHeight / frame.height);
    var whole = Math.floor(fits);
    scale = fits < 1 ? Math.max(fits, 0.1) : fits <= whole * wholeScaleSlack ? whole : fits;
    canvas.width = Math.max(1, Math.min(roomWidth, Math.round(frame.width * scale)));
    canvas.height = Math.max(1, Math.min(roomHeight, Math.round(frame.height * scale)));
    crisp = scale > 1 && scale !== whole ?
        {x: coverage(frame.width, canvas.width), y: coverage(frame.height, canvas.height)} : null;
    canvas.style.width = canvas.width / ratio + 'px';
    canvas.style.height = canvas.height / ratio + 'px';
    show(0, 0, frame.width, frame.height);
  }

  function show(x, y, w, h) {
    if (crisp && framePixels) return showCrisp(x, y, w, h);
    screenContext.imageSmoothingEnabled = scale < 1;
    if (scale < 1) {
      x = 0, y = 0, w = frame.width, h = frame.height;
    }
    screenContext.drawImage(frame, x, y, w, h, x * scale, y * scale, w * scale, h * scale);
  }

  // The canvas pixels that cover frame pixels x to x + w, y to y + h, made afresh.
  function showCrisp(x, y, w, h) {
    var sx = canvas.width / frame.width, sy = canvas.height / frame.height;
    var left = Math.max(0, Math.floor(x * sx) - 1), right = Math.min(canvas.width, Math.ceil((x + w) * sx) + 1);
    var top = Math.max(0, Math.floor(y * sy) - 1), bottom = Math.min(canvas.height, Math.ceil((y + h) * sy) + 1);
    if (right <= left || bottom <= top) return;
    var out = screenContext.createImageData(right - left, bottom - top);
    var to = out.data, from = framePixels, stride = frame.width * 4, last = frame.width - 1;
    var fx = crisp.x.first, ux = crisp.x.share, fy = crisp.y.first, uy = crisp.y.share;
    var o = 0;
    for (var r = top; r < bottom; r++) {
      var t = uy[r], row0 = fy[r] * stride, row1 = Math.min(fy[r] + 1, frame.height - 1) * stride;
      for (var c = left; c < right; c++) {
        var u = ux[c], i0 = fx[c] * 4, i1 = Math.min(fx[c] + 1, last) * 4;
        for (var k = 0; k < 3; k++) {
          var upper = from[row0 + i0 + k] * u + from[row0 + i1 + k] * (1 - u);
          var lower = from[row1 + i0 + k] * u + from[row1 + i1 + k] * (1 - u);
          to[o + k] = Math.round(upper * t + lower * (1 - t));
        }
        to[o + 3] = 255;
        o += 4;
      }
    }
    screenContext.putImageData(out, left, top);
  }

  window.addEventListener('resize', fit);
  if (window.ResizeObserver) new ResizeObserver(fit).observe(area);

  // --- The font: each of the 256 characters drawn once, each pixel on or off. ---

  // The characters of code page 437 in the order of their bytes, as the program's table has them
  // (console/cp437.h): the glyphs are drawn while the program itself loads. The program hands its
  // table over when it starts, and they are drawn again should the two ever differ.
  var codePage437 = ' \u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C' +
      '\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC' +
      ' !"#$%&\'()*+,-./' +
      '0123456789:;<=>?' +
      '@ABCDEFGHIJKLMNO' +
      'PQRSTUVWXYZ[\\]^_' +
      '`abcdefghijklmno' +
      'pqrstuvwxyz{|}~\u2302' +
      '\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB\u00E8\u00EF\u00EE\u00EC\u00C4\u00C5' +
      '\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9\u00FF\u00D6\u00DC\u00A2\u00A3\u00A5\u20A7\u0192' +
      '\u00E1\u00ED\u00F3\u00FA\u00F1\u00D1\u00AA\u00BA\u00BF\u2310\u00AC\u00BD\u00BC\u00A1\u00AB\u00BB' +
      '\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255D\u255C\u255B\u2510' +
      '\u2514\u2534\u252C\u251C\u2500\u253C\u255E\u255F\u255A\u2554\u2569\u2566\u2560\u2550\u256C\u2567' +
      '\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256B\u256A\u2518\u250C\u2588\u2584\u258C\u2590\u2580' +
      '\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u00B5\u03C4\u03A6\u0398\u03A9\u03B4\u221E\u03C6\u03B5\u2229' +
      '\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248\u00B0\u2219\u00B7\u221A\u207F\u00B2\u25A0\u00A0';

  function loadFont() {
    var face = new FontFace(fontFamily, 'url(vga.ttf)');
    return face.load().then(function(loaded) {
      document.fonts.add(loaded);
    });
  }

  // unicode: the 256 code points of code page 437. The full block (U+2588) fills the VGA's whole
  // cell: its ink gives the cell's height and where the line's baseline lies in it.
  function rasterize(unicode) {
    var probe = document.createElement('canvas').getContext('2d');
    probe.font = fontSize + 'px ' + fontFamily;
    var block = probe.measureText('\u2588');
    var width = Math.round(block.width);
    var ascent = Math.round(block.actualBoundingBoxAscent);
    var height = ascent + Math.round(block.actualBoundingBoxDescent);
    if (!(width >= 1 && width <= 16 && height >= 1 && height <= 64)) return null;
    var sheet = document.createElement('canvas');
    sheet.width = width * 16;
    sheet.height = height * 16;
    var context = sheet.getContext('2d', {willReadFrequently: true});
    context.font = probe.font;
    context.fillStyle = '#fff';
    context.textBaseline = 'alphabetic';
    for (var b = 0; b < 256; b++) {
      var c = unicode[b];
      if (c === 0 || c === 0x20 || c === 0xA0) continue;
      var x = (b % 16) * width, y = Math.floor(b / 16) * height;
      // Whatever a glyph draws past its cell is cut off, as the window cuts it.
      context.save();
      context.beginPath();
      context.rect(x, y, width, height);
      context.clip();
      context.fillText(String.fromCodePoint(c), x, y + ascent);
      context.restore();
    }
    var pixels = context.getImageData(0, 0, sheet.width, sheet.height).data;
    var rows = new Uint16Array(256 * height);
    for (var g = 0; g < 256; g++) {
      var left = (g % 16) * width, top = Math.floor(g / 16) * height;
      for (var row = 0; row < height; row++) {
        var bits = 0;
        for (var col = 0; col < width; col++) {
          if (pixels[((top + row) * sheet.width + left + col) * 4 + 3] >= 128) bits |= 1 << col;
        }
        rows[g * height + row] = bits;
      }
    }
    return {width: width, height: height, rows: rows};
  }

  // --- Keys. ---

  function wake() {
    if (module.rlWake) module.rlWake();
  }

  // Calls into the program go straight to its exported functions: emscripten's ccall takes any
  // call made while the program waits for a key for one that started a wait of its own.
  function withString(text, use) {
    var size = module.lengthBytesUTF8(text) + 1;
    var at = module._malloc(size);
    module.stringToUTF8(text, at, size);
    try {
      return use(at);
    } finally {
      module._free(at);
    }
  }

  function formControl(target) {
    return target && target !== textIn && /^(INPUT|SELECT|BUTTON|TEXTAREA|A)$/.test(target.tagName);
  }

  // A key of the program's pressed by other means (the bar's buttons), as the keyboard presses it.
  function pressKey(name) {
    if (!running) return;
    withString(name, function(key) { return module._rl_page_key(key, 0); });
    wake();
  }

  window.addEventListener('keydown', function(e) {
    if (!running || formControl(e.target) || e.isComposing || e.keyCode === 229) return;
    // CTRL+C copies, as everywhere in a browser: the program never sees it, and so never ends.
    if (e.ctrlKey && !e.altKey && !e.metaKey && (e.key === 'c' || e.key === 'C')) {
      e.preventDefault();
      copyAnagram();
      return;
    }
    var modifiers = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
        (e.getModifierState && e.getModifierState('AltGraph') ? 8 : 0) | (e.metaKey ? 16 : 0);
    if (withString(e.key, function(key) { return module._rl_page_key(key, modifiers); })) e.preventDefault();
    wake();
  });

  // Text that comes by no key of its own (an accent composed, an input method's word, a phone's
  // keyboard) reaches only a box that takes text: the screen's keys go to one the eye never sees,
  // which hands each character to the program as its key and empties itself again. A key the
  // program took never gets there.
  var textIn = document.createElement('textarea');
  textIn.id = 'screen-text';
  textIn.tabIndex = -1;
  textIn.setAttribute('aria-label', canvas.getAttribute('aria-label') || '');
  textIn.setAttribute('autocomplete', 'off');
  textIn.setAttribute('autocapitalize', 'off');
  textIn.setAttribute('spellcheck', 'false');
  textIn.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;padding:0;border:0;margin:0;' +
      'opacity:0;resize:none;overflow:hidden;pointer-events:none;font-size:16px';
  area.appendChild(textIn);
  function typeText(text) {
    if (running && text) {
      Array.from(text).forEach(function(ch) {
        withString(ch, function(key) { return module._rl_page_key(key, 0); });
      });
      wake();
    }
    textIn.value = '';
  }
  textIn.addEventListener('compositionend', function(e) { typeText(e.data); });
  textIn.addEventListener('input', function(e) {
    if (e.isComposing) return;
    typeText(e.inputType === 'insertText' ? e.data : '');
  });
  // The screen keeps the keyboard: whatever gives it back to the canvas gives it to the box.
  canvas.addEventListener('focus', function() { textIn.focus({preventScroll: true}); });

  // --- The clipboard: the anagram the screen shows as chosen, and the list, as the program offers them. ---

  function copied() {
    return module.rlCopyTexts || {anagram: '', list: ''};
  }

  function writeClipboard(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      return navigator.clipboard.writeText(text).catch(function() { return writeByCommand(text); });
    }
    return writeByCommand(text);
  }

  // Where the clipboard's own call is refused (a page not served over https), the browser's copy
  // of a selection still works.
  function writeByCommand(text) {
    var box = document.createElement('textarea');
    box.value = text;
    box.setAttribute('readonly', '');
    box.style.position = 'fixed';
    box.style.opacity = '0';
    document.body.appendChild(box);
    box.select();
    var done = false;
    try {
      done = document.execCommand('copy');
    } catch (e) {
      done = false;
    }
    box.remove();
    canvas.focus();
    return done ? Promise.resolve() : Promise.reject(new Error('copy refused'));
  }

  function copyAnagram() {
    var text = copied().anagram;
    if (!text) {
      say('Nessun anagramma scelto su questa schermata: CTRL+C copia l\'anagramma completato, quello ' +
          'evidenziato nella lista o nella pagina di F3.', true);
      return;
    }
    writeClipboard(text).then(function() {
      say('Anagramma copiato negli appunti: ' + text);
    }, function() {
      say('Il browser non concede di copiare negli appunti.', true);
    });
  }

  function copyList() {
    var text = copied().list;
    if (!text) {
      say('La lista è vuota: non c\'è niente da copiare.', true);
      return;
    }
    var count = text.split('\n').length - 2;
    writeClipboard(text).then(function() {
      say('Lista copiata negli appunti: la frase e ' + count + (count === 1 ? ' anagramma.' : ' anagrammi.'));
    }, function() {
      say('Il browser non concede di copiare negli appunti.', true);
    });
  }

  // --- The beep: the window's tone, 800 Hz for 180 ms and a pause, at most three waiting. ---

  var audio = null, audioFree = 0;
  function beep() {
    // Before the first key or click the browser lets no page make a sound.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try {
      audio = audio || new (window.AudioContext || window.webkitAudioContext)();
      if (audio.state === 'suspended') audio.resume();
      var start = Math.max(audio.currentTime, audioFree);
      if (start - audio.currentTime > 0.6) return;
      var tone = audio.createOscillator(), gain = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 800;
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(0.22, start + 0.005);
      gain.gain.setValueAtTime(0.22, start + 0.175);
      gain.gain.linearRampToValueAtTime(0, start + 0.18);
      tone.connect(gain).connect(audio.destination);
      tone.start(start);
      tone.stop(start + 0.18);
      audioFree = start + 0.24;
    } catch (e) {
      // No sound to be had: the beep is only a hint.
    }
  }

  // --- The folder: IndexedDB through emscripten's IDBFS, kept by one tab at a time. ---

  function fs() {
    return module.FS;
  }

  // Two tabs would each keep a copy of the folder in memory and write it back over the other's:
  // the folder is held by one tab, and another waits until it is closed.
  function holdFolder() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise(function(held) {
      navigator.locks.request('rotaletterino-folder', {ifAvailable: true}, function(lock) {
        if (lock) {
          held();
          return new Promise(function() {});  // kept while the page lives
        }
        say('ROTALETTERINO è già aperto in un\'altra scheda: chiudila, e questa partirà.', true);
        folderWaitedFor = true;
        return navigator.locks.request('rotaletterino-folder', function() {
          say('');
          held();
          return new Promise(function() {});
        });
      });
    });
  }

  var folderWaitedFor = false;  // another tab held the folder first

  // The folder's files as IndexedDB keeps them, read into memory.
  function populate() {
    return new Promise(function(done) {
      fs().syncfs(true, function(error) {
        if (error) {
          say('Il browser non concede di conservare i file: restano solo finché la pagina è aperta.', true);
        }
        done();
      });
    });
  }

  function mountFolder() {
    var FS = fs();
    FS.mkdir(folderPath);
    FS.mount(FS.filesystems.IDBFS, {}, folderPath);
    FS.chdir(folderPath);
    return populate();
  }

  // The program's files, sorted by name: its anagram files and text exports.
  function folderFiles() {
    var FS = fs();
    return FS.readdir(folderPath).filter(function(name) {
      if (!/\.(ana|txt)$/i.test(name) || name.indexOf('~tmp-') === 0) return false;
      return FS.isFile(FS.lstat(folderPath + '/' + name).mode);
    }).sort(function(a, b) {
      return a.toLowerCase() < b.toLowerCase() ? -1 : a.toLowerCase() > b.toLowerCase() ? 1 : (a < b ? -1 : 1);
    });
  }

  var wholeFolder = '';  // the value of the choice that downloads every file in one zip
  function listFiles() {
    if (!fs()) return;
    var chosen = downloadWhat.value;
    var names = folderFiles();
    downloadWhat.textContent = '';
    names.forEach(function(name) {
      downloadWhat.add(new Option(name, name));
    });
    downloadWhat.add(new Option('tutta la cartella (.zip)', wholeFolder));
    downloadWhat.value = names.indexOf(chosen) >= 0 ? chosen : names.length ? names[0] : wholeFolder;
  }

  function save(name, bytes) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  }

  function download() {
    var FS = fs();
    var name = downloadWhat.value;
    if (name !== wholeFolder) {
      save(name, FS.readFile(folderPath + '/' + name));
    } else {
      save('rotaletterino.zip', rlZip.makeZip(folderFiles().map(function(n) {
        var path = folderPath + '/' + n;
        return {name: n, bytes: FS.readFile(path), date: new Date(FS.stat(path).mtime)};
      })));
    }
    canvas.focus();
  }

  // An upload goes to the program, which puts it in the folder between two keys and answers.
  var uploads = {}, lastUpload = 0;
  // More than a load reads tells a file too large for one: no need to read the rest.
  var uploadLimit = 64 * 1024 + 1;
  function uploadDone(id, text) {
    var done = uploads[id];
    delete uploads[id];
    if (done) done(text);
  }

  function uploadOne(file) {
    return file.slice(0, uploadLimit).arrayBuffer().then(function(buffer) {
      return new Promise(function(done) {
        var bytes = new Uint8Array(buffer);
        var id = ++lastUpload;
        uploads[id] = done;
        var at = module._malloc(Math.max(bytes.length, 1));
        module.HEAPU8.set(bytes, at);
        var taken = withString(file.name, function(name) {
          return module._rl_page_upload(id, name, at, bytes.length);
        });
        module._free(at);
        if (!taken) {
          delete uploads[id];
          done('il programma è terminato: ricarica la pagina');
        } else {
          wake();
        }
      });
    });
  }

  // What an upload tells: each file and how it went for a few files; for more, how many went in
  // and how many did not, with the first few reasons, in a few lines whatever the number.
  var uploadTellsEach = 3, uploadReasons = 3;
  function uploadSummary(results) {
    if (results.length <= uploadTellsEach) {
      return results.map(function(r) { return r.name + ': ' + (r.text === '' ? 'caricato' : r.text); }).join(' \u2014 ');
    }
    var refused = results.filter(function(r) { return r.text !== ''; });
    var taken = results.length - refused.length;
    var parts = [];
    if (taken) parts.push(taken + (taken === 1 ? ' file caricato' : ' file caricati'));
    if (refused.length) {
      var reasons = refused.slice(0, uploadReasons).map(function(r) { return r.name + ': ' + r.text; });
      var more = refused.length - reasons.length;
      parts.push(refused.length + (refused.length === 1 ? ' file non caricato: ' : ' file non caricati: ') +
                 reasons.join('; ') + (more ? '; e altri ' + more : ''));
    }
    return parts.join('. ');
  }

  function upload(files) {
    var results = [];
    var next = Promise.resolve();
    Array.prototype.forEach.call(files, function(file) {
      next = next.then(function() { return uploadOne(file); }).then(function(text) {
        results.push({name: file.name.length > 40 ? file.name.slice(0, 37) + '...' : file.name, text: text});
      });
    });
    return next.then(function() {
      say(uploadSummary(results), results.some(function(r) { return r.text !== ''; }));
      listFiles();
      canvas.focus();
    });
  }

  document.getElementById('download').addEventListener('click', download);
  var picker = document.getElementById('upload-file');
  document.getElementById('upload').addEventListener('click', function() { picker.click(); });
  picker.addEventListener('change', function() {
    var files = picker.files;
    upload(files).then(function() { picker.value = ''; });
  });
  downloadWhat.addEventListener('focus', listFiles);
  downloadWhat.addEventListener('pointerdown', listFiles);
  canvas.addEventListener('pointerdown', function() { canvas.focus(); });
  // The buttons keep the keyboard on the screen: a press on one gives its key and no more.
  Array.prototype.forEach.call(document.querySelectorAll('#keys button'), function(button) {
    button.addEventListener('pointerdown', function(e) { e.preventDefault(); });
    button.addEventListener('click', function() {
      pressKey(button.dataset.key);
      canvas.focus();
    });
  });
  document.getElementById('copy-anagram').addEventListener('click', function() {
    copyAnagram();
    canvas.focus();
  });
  document.getElementById('copy-list').addEventListener('click', function() {
    copyList();
    canvas.focus();
  });

  // --- The copy the browser keeps (service_worker.js): the page opens without the network, and says
  // so in its bar when it came from that copy. ---

  var keptCopyNote = document.getElementById('kept-copy');
  function keptCopy(event) {
    if (!event.data || event.data.rotaletterino !== 'kept-copy' || !keptCopyNote) return;
    keptCopyNote.textContent = 'Senza rete: copia conservata nel browser';
    keptCopyNote.title = 'Il server non risponde: la pagina, il programma e il vocabolario vengono dalla copia ' +
        'che il browser ha conservato. I tuoi file sono nel browser come sempre; con la rete, alla prossima ' +
        'visita arriva la versione nuova, se c\'è.';
    keptCopyNote.hidden = false;
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.addEventListener('message', keptCopy);
    // Once the page has loaded: keeping the whole site (the vocabulary is most of it) must not
    // hold up the program's own download.
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('service_worker.js').catch(function(error) {
        console.warn('La pagina non sarà conservata per l\'uso senza rete: ' + error);
      });
    });
    if (navigator.serviceWorker.controller) {
      navigator.serviceWorker.controller.postMessage({rotaletterino: 'served-how'});
    }
  }

  // --- The module: what the program calls, and its start once the folder and font are ready. ---

  // The folder's lock and the font are had while the program itself loads; the folder is
  // mounted once its file system is there, before the program starts.
  var folderHeld = holdFolder().then(function() { performance.mark('rl-folder-held'); });
  var glyphs = null;
  var fontLoaded = loadFont().then(function() {
    performance.mark('rl-font-loaded');
    var unicode = new Uint32Array(256);
    for (var b = 0; b < 256; b++) unicode[b] = codePage437.codePointAt(b);
    glyphs = {unicode: unicode, font: rasterize(unicode)};
    performance.mark('rl-font-drawn');
    // The screen takes its size now, black, before the program's first frame comes.
    if (glyphs.font && !frame.width) {
      frame.width = 80 * glyphs.font.width;
      frame.height = 25 * glyphs.font.height;
      fit();
    }
  });
  function glyphsFor(unicode) {
    var same = glyphs && glyphs.unicode.every(function(c, b) { return c === unicode[b]; });
    if (!same) glyphs = {unicode: unicode, font: rasterize(unicode)};
    return glyphs.font;
  }

  var module = {
    preRun: [function() {
      performance.mark('rl-program-loaded');
      module.addRunDependency('page');
      // The folder is read while its lock is asked for: reading changes nothing. Had another tab
      // held it, it is read again once that tab has let it go, with what that tab wrote.
      Promise.all([folderHeld, fontLoaded, mountFolder()]).then(function() {
        return folderWaitedFor ? populate() : null;
      }).then(function() {
        performance.mark('rl-folder-mounted');
        running = true;
        listFiles();
        module.removeRunDependency('page');
      }, function(error) {
        say('La pagina non può partire: ' + error, true);
      });
    }],
    print: function(text) { console.log(text); },
    printErr: function(text) { console.error(text); },
    onAbort: function(what) {
      running = false;
      say('Errore del programma: ' + what + '. Ricarica la pagina.', true);
    },
    rlRasterize: glyphsFor,
    rlShow: function(image, x, y, w, h) {
      var resized = frame.width !== image.width || frame.height !== image.height;
      if (resized || !framePixels) {
        framePixels = new Uint8ClampedArray(image.data);
      } else {
        var stride = image.width * 4;
        for (var row = y; row < y + h; row++) {
          framePixels.set(image.data.subarray(row * stride + x * 4, row * stride + (x + w) * 4), row * stride + x * 4);
        }
      }
      if (resized) {
        frame.width = image.width;
        frame.height = image.height;
        frameContext.putImageData(image, 0, 0);
        fit();
      } else {
        frameContext.putImageData(image, 0, 0, x, y, w, h);
        show(x, y, w, h);
      }
      module.rlLastShow = performance.now();
      if (!module.rlFirstShow) {
        module.rlFirstShow = module.rlLastShow;
        performance.mark('rl-first-frame');
      }
    },
    rlBeep: beep,
    rlUploadDone: uploadDone,
    rlEnded: function(code) {
      running = false;
      say('Il programma è terminato' + (code ? ' (codice ' + code + ')' : '') + ': ricarica la pagina per ricominciare.');
    },
    rlFolder: folderPath
  };
  canvas.focus();
  return module;
})();
