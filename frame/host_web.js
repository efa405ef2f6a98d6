// The web host's JavaScript side: the calls that frame/host_web.cc
// declares, over one of two bindings with the same six members (and, where
// it knows, inputBytesLeft(): the bytes of input still to come).
//
// - In a page, the object the page hands the module as `ciphersConsole`:
//   read(size) gives the next bytes of standard input (a terminal's line,
//   or a text), write(bytes) and writeError(bytes) take output (write's
//   bytes a view of the program's memory, which it copies if it keeps
//   them; writeError's its own copy), and
//   inputIsOpen(), outputIsOpen() and outputIsTerminal() answer as a
//   console does.
// - Under Node, the process's descriptors 0, 1 and 2.
//
// read and write give a Uint8Array or a count, or a Promise of one, or
// throw an error with a Node-style code ('EIO'). A Promise suspends the
// program with Asyncify until it settles: the page's event loop goes on
// meanwhile, so waiting for a line never blocks the tab. Asyncify rather
// than a worker blocked in Atomics.wait, because that needs a
// SharedArrayBuffer, which a page gets only when its server sends the
// cross-origin isolation headers: a plain static server does not.

var webHostCalls = {
  $ciphersNodeConsole: function() {
    var fs = require('fs');
    // Linux shows a descriptor's access mode; elsewhere an open one is
    // taken as usable.
    function isOpenFor(fd, reading) {
      try {
        fs.fstatSync(fd);
      } catch (e) {
        return false;
      }
      try {
        var info = fs.readFileSync('/proc/self/fdinfo/' + fd, 'latin1');
        var flags = /flags:\s*([0-7]+)/.exec(info);
        if (flags) {
          var mode = parseInt(flags[1], 8) & 3;
          return mode === 2 || mode === (reading ? 0 : 1);
        }
      } catch (e) {
      }
      return true;
    }
    // EINTR is tried again at once; EAGAIN, from a non-blocking
    // descriptor, after a pause that lets Node's loop run.
    function retried(call) {
      for (;;) {
        try {
          return call();
        } catch (e) {
          if (e.code === 'EAGAIN' || e.code === 'EWOULDBLOCK') {
            return new Promise(function(resolve) {
              setTimeout(resolve, 1);
            }).then(function() {
              return retried(call);
            });
          }
          if (e.code !== 'EINTR') throw e;
        }
      }
    }
    return {
      inputIsOpen: function() { return isOpenFor(0, true); },
      outputIsOpen: function() { return isOpenFor(1, false); },
      outputIsTerminal: function() { return require('tty').isatty(1); },
      read: function(size) {
        var bytes = new Uint8Array(size);
        return retried(function() {
          return bytes.subarray(0, fs.readSync(0, bytes, 0, size, null));
        });
      },
      write: function(bytes) {
        return retried(function() {
          return fs.writeSync(1, bytes, 0, bytes.length, null);
        });
      },
      writeError: function(bytes) {
        try {
          for (var put = 0; put < bytes.length;)
            put += fs.writeSync(2, bytes, put, bytes.length - put, null);
        } catch (e) {
        }
      },
    };
  },

  $ciphersConsole__deps: ['$ciphersNodeConsole'],
  $ciphersConsole: function() {
    if (!Module['ciphersBinding'])
      Module['ciphersBinding'] = Module['ciphersConsole'] || ciphersNodeConsole();
    return Module['ciphersBinding'];
  },

  // Runs start(binding); its answer, or what its Promise settles to, goes
  // through finish() to the program. A failure is minus its errno.
  $ciphersCall__deps: ['$ciphersConsole', '$ERRNO_CODES',
#if ASYNCIFY
                        '$Asyncify',
#endif
                       ],
  $ciphersCall: function(start, finish) {
#if ASYNCIFY
    // Resumed after a wait: the answer the wait gave.
    if (Asyncify.state !== Asyncify.State.Normal)
      return Asyncify.handleSleep(function() {});
#endif
    function failed(e) {
      return -(e && ERRNO_CODES[e.code] || ERRNO_CODES['EIO']);
    }
    var answer;
    try {
      answer = start(ciphersConsole());
    } catch (e) {
      return failed(e);
    }
    if (!(answer instanceof Promise))
      return finish(answer);
#if ASYNCIFY
    return Asyncify.handleAsync(function() {
      return answer.then(finish, failed);
    });
#else
    abort('a build without Asyncify cannot wait for its console');
#endif
  },

  ciphers_web_input_is_open__deps: ['$ciphersConsole'],
  ciphers_web_input_is_open: function() {
    return ciphersConsole().inputIsOpen() ? 1 : 0;
  },
  ciphers_web_output_is_open__deps: ['$ciphersConsole'],
  ciphers_web_output_is_open: function() {
    return ciphersConsole().outputIsOpen() ? 1 : 0;
  },
  ciphers_web_output_is_terminal__deps: ['$ciphersConsole'],
  ciphers_web_output_is_terminal: function() {
    return ciphersConsole().outputIsTerminal() ? 1 : 0;
  },

  // The bytes of input still to come, where the console knows (a page's
  // file), else -1.
  ciphers_web_input_bytes_left__deps: ['$ciphersConsole'],
  ciphers_web_input_bytes_left: function() {
    var binding = ciphersConsole();
    return binding.inputBytesLeft ? binding.inputBytesLeft() : -1;
  },

  ciphers_web_read__deps: ['$ciphersCall'],
  ciphers_web_read: function(buffer, size) {
    buffer >>>= 0;
    return ciphersCall(function(binding) {
      return binding.read(size >>> 0);
    }, function(bytes) {
      HEAPU8.set(bytes, buffer);
      return bytes.length;
    });
  },

  ciphers_web_write__deps: ['$ciphersCall'],
  ciphers_web_write: function(bytes, size) {
    bytes >>>= 0;
    return ciphersCall(function(binding) {
      // A view of the program's memory, good until the call returns (or
      // its Promise settles, the program waiting meanwhile): a binding
      // that keeps the bytes copies them. A copy here would leave one
      // output's worth of garbage for the collector.
      return binding.write(HEAPU8.subarray(bytes, bytes + (size >>> 0)));
    }, function(put) {
      return put;
    });
  },

  ciphers_web_write_error__deps: ['$ciphersConsole'],
  ciphers_web_write_error: function(bytes, size) {
    bytes >>>= 0;
    ciphersConsole().writeError(HEAPU8.slice(bytes, bytes + (size >>> 0)));
  },

  // The type of the exception being handled, for the last-chance report,
  // which this emscripten's C++ run-time leaves out.
  __cxa_current_exception_type__deps: ['$exceptionCaught'],
  __cxa_current_exception_type: function() {
    if (!exceptionCaught.length) return 0;
    var caught = exceptionCaught[exceptionCaught.length - 1];
    return caught.get_exception_info().get_type();
  },
};

// The toolchain's table of the calls a module may import, which takes the
// host's calls in beside its own.
mergeInto(LibraryManager['library'], webHostCalls);
