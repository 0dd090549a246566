// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program on the page: shows how much of it has arrived, and
// says in German what is wrong where a browser cannot run it. Written for
// old browsers too, so that they get to say so.
(function () {
    'use strict';
    var start = document.getElementById('start');
    var status = document.getElementById('status');
    var bar = document.getElementById('progress');

    function fail(text) {
        status.textContent = text;
        start.className = 'failed';
        start.hidden = false;
    }

    function canRun() {
        return typeof WebAssembly === 'object' && typeof WebAssembly.compile === 'function' &&
               typeof window.fetch === 'function' && typeof Promise === 'function';
    }

    // The program's file, compiled while it arrives (as Qt's own loader
    // does): a browser that can pass the pieces on as they are counted
    // gets them as a stream, so the bar follows it and compiling does not
    // wait for the last byte. The size is known from the build, whatever
    // the server's compression.
    function fetchModule() {
        var total = Number(bar.getAttribute('data-bytes')) || 0;
        var received = 0;
        function arrived(length) {
            received += length;
            if (total > 0)
                bar.value = Math.min(received / total, 1);
        }
        function arrivedAll() {
            status.textContent = 'Das Programm wird gestartet …';
            bar.removeAttribute('value');
        }
        return fetch('lichtbrechung.wasm').then(function (response) {
            if (!response.ok)
                throw new Error('HTTP ' + response.status);
            if (canStream(response)) {
                var counted = response.body.pipeThrough(new TransformStream({
                    transform: function (piece, controller) {
                        arrived(piece.length);
                        controller.enqueue(piece);
                    },
                    flush: arrivedAll
                }));
                // Typed here, so that a server that sends the module under
                // another type still works.
                return WebAssembly.compileStreaming(new Response(counted,
                    { headers: { 'Content-Type': 'application/wasm' } }));
            }
            return readWhole(response, arrived).then(function (bytes) {
                arrivedAll();
                return WebAssembly.compile(bytes);
            });
        });
    }

    function canStream(response) {
        return typeof WebAssembly.compileStreaming === 'function' && typeof TransformStream === 'function' &&
               typeof Response === 'function' && response.body && typeof response.body.pipeThrough === 'function';
    }

    // Older browsers: piece by piece, then compiled as a whole.
    function readWhole(response, arrived) {
        if (!response.body || typeof response.body.getReader !== 'function')
            return response.arrayBuffer();
        var reader = response.body.getReader();
        var chunks = [];
        var length = 0;
        function next() {
            return reader.read().then(function (piece) {
                if (piece.done)
                    return joined(chunks, length);
                chunks.push(piece.value);
                length += piece.value.length;
                arrived(piece.value.length);
                return next();
            });
        }
        return next();
    }

    function joined(chunks, length) {
        var bytes = new Uint8Array(length);
        var at = 0;
        for (var i = 0; i < chunks.length; ++i) {
            bytes.set(chunks[i], at);
            at += chunks[i].length;
        }
        return bytes.buffer;
    }

    function loadScript(src) {
        return new Promise(function (resolve, reject) {
            var script = document.createElement('script');
            script.src = src;
            script.onload = resolve;
            script.onerror = function () { reject(new Error(src)); };
            document.body.appendChild(script);
        });
    }

    // The page that holds the whole program (opened from disk) has its
    // scripts and module inside already.
    function runInline() {
        status.textContent = 'Das Programm wird gestartet …';
        return window.qtLoad(qtConfig(undefined));
    }

    function qtConfig(module) {
        return {
            qt: {
                module: module,
                entryFunction: window.lichtbrechung_entry,
                containerElements: [document.getElementById('screen')],
                onLoaded: function () { start.hidden = true; },
                onExit: function (exit) {
                    if (exit.crashed)
                        fail('Das Programm ist mit einem Fehler abgebrochen. Laden Sie die Seite neu, um es wieder zu starten.');
                }
            }
        };
    }

    function run() {
        if (window.lichtbrechungInline)
            return runInline();
        var module = fetchModule();
        // Asked for only once the program file is on its way.
        module.catch(function () {});
        return loadScript('qtloader.js').then(function () {
            return loadScript('lichtbrechung.js');
        }).then(function () {
            return window.qtLoad(qtConfig(module));
        });
    }

    // Once opened, the page starts again without the network.
    if ('serviceWorker' in navigator && location.protocol !== 'file:')
        navigator.serviceWorker.register('sw.js').catch(function () {});

    if (!canRun()) {
        fail('Dieser Browser kann das Programm nicht ausführen: Ihm fehlt WebAssembly. ' +
             'Bitte öffnen Sie die Seite in einem aktuellen Browser, etwa Firefox, Chrome, Edge oder Safari.');
        return;
    }
    run().catch(function (error) {
        console.error(error);
        fail(navigator.onLine === false
            ? 'Das Programm konnte nicht geladen werden: Es besteht keine Verbindung zum Netz.'
            : 'Das Programm konnte nicht geladen werden. Bitte laden Sie die Seite neu.');
    });
})();
