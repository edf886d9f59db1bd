// The whole folder in one download: a zip archive of stored (uncompressed) files, which every
// system opens. The files are a few kilobytes each; compressing them is not worth a library.
(function(exports) {
  'use strict';

  var crcTable = null;

  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; n++) {
        var c = n;
        for (var k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xFFFFFFFF;
    for (var i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }

  // The MS-DOS time and date a zip entry keeps, in local time; 1980 is the first year it holds.
  function dosTime(date) {
    if (date.getFullYear() < 1980) date = new Date(1980, 0, 1);
    return {
      time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
      date: ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate()
    };
  }

  // files: [{name: string, bytes: Uint8Array, date: Date}]. Names are stored in UTF-8 (flag bit 11).
  function makeZip(files) {
    var encoder = new TextEncoder();
    var locals = [], centrals = [], offset = 0;
    files.forEach(function(file) {
      var name = encoder.encode(file.name);
      var when = dosTime(file.date || new Date());
      var crc = crc32(file.bytes);
      var local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 10, true);       // version needed: 1.0, stored
      local.setUint16(6, 0x0800, true);   // the name is UTF-8
      local.setUint16(8, 0, true);        // stored
      local.setUint16(10, when.time, true);
      local.setUint16(12, when.date, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, file.bytes.length, true);
      local.setUint32(22, file.bytes.length, true);
      local.setUint16(26, name.length, true);
      local.setUint16(28, 0, true);
      var central = new DataView(new ArrayBuffer(46));
      central.setUint32(0, 0x02014b50, true);
      central.setUint16(4, 0x031E, true);  // made by: Unix, 3.0
      central.setUint16(6, 10, true);
      central.setUint16(8, 0x0800, true);
      central.setUint16(10, 0, true);
      central.setUint16(12, when.time, true);
      central.setUint16(14, when.date, true);
      central.setUint32(16, crc, true);
      central.setUint32(20, file.bytes.length, true);
      central.setUint32(24, file.bytes.length, true);
      central.setUint16(28, name.length, true);
      central.setUint32(38, (0o100644 << 16) >>> 0, true);  // a regular file, rw-r--r--
      central.setUint32(42, offset, true);
      locals.push(new Uint8Array(local.buffer), name, file.bytes);
      centrals.push(new Uint8Array(central.buffer), name);
      offset += 30 + name.length + file.bytes.length;
    });
    var centralSize = centrals.reduce(function(n, part) { return n + part.length; }, 0);
    var end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    var parts = locals.concat(centrals, [new Uint8Array(end.buffer)]);
    var out = new Uint8Array(offset + centralSize + 22), at = 0;
    parts.forEach(function(part) {
      out.set(part, at);
      at += part.length;
    });
    return out;
  }

  exports.makeZip = makeZip;
  exports.crc32 = crc32;
})(typeof module === 'object' ? module.exports : (window.rlZip = {}));
