/*
 * Keeps a directory of the in-memory file system in step with IndexedDB. Load mounts it and starts
 * an asynchronous read, whose end comes back through an exported C function to the waiting
 * callback. From construction on, the file calls are wrapped so that a successful rename asks for
 * a flush; before Load has mounted the directory such a request does nothing.
 */
#include "backends/web/web_storage.h"

#include <emscripten.h>

#include "engine/log.h"

namespace {

// Holds the callback of the one load in progress; a second Load before the first has ended
// replaces it.
std::function<void(bool)> g_ready;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void trovik_web_storage_loaded(int ok) {
  // Moved out and cleared before the call, so the callback may itself start another Load without
  // losing the new callback.
  auto ready = std::move(g_ready);
  g_ready = nullptr;
  if (ready) ready(ok != 0);
}

// clang-format off
EM_JS(void, trovik_storage_mount, (const char* dir), {
  var path = UTF8ToString(dir);
  var S = Module.trovikStorage = { path: path, busy: false, again: false, flushes: 0, errors: 0 };
  try { FS.mkdir(path); } catch (e) {}
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function (err) {
    if (err) console.warn('trovik: the saved data cannot be read from IndexedDB: ' + err);
    Module._trovik_web_storage_loaded(err ? 0 : 1);
  });
  S.flush = function () {
    // Requests made during a flush merge into one: three of them set the same flag and lead to a
    // single further flush, which picks up the files as they are by then.
    if (S.busy) { S.again = true; return; }
    S.busy = true;
    FS.syncfs(false, function (err) {
      S.busy = false;
      if (err) { S.errors++; console.warn('trovik: the saved data cannot be written to IndexedDB: ' + err); }
      else S.flushes++;
      if (S.again) { S.again = false; S.flush(); }
    });
  };
});

EM_JS(void, trovik_storage_flush, (), {
  if (Module.trovikStorage) Module.trovikStorage.flush();
});

// Without it the browser may evict the progress under storage pressure.
// Browsers grant (or ask about) it only in answer to a gesture, once a page.
EM_JS(void, trovik_storage_ask_persist, (), {
  if (Module.trovikPersistAsked) return;
  Module.trovikPersistAsked = true;
  if (navigator.storage && navigator.storage.persist)
    navigator.storage.persist().then(function(granted) { Module.trovikPersisted = granted; }, function() {});
});

EM_JS(int, trovik_storage_flushes, (), {
  return Module.trovikStorage ? Module.trovikStorage.flushes : 0;
});
// clang-format on

namespace trovik::web {

WebStorage::WebStorage(std::filesystem::path dir) : dir_(std::move(dir)) {
  // Every completed replacement of a file is flushed to IndexedDB.
  FileCalls calls = SystemFileCalls();
  auto rename = calls.rename;
  calls.rename = [rename](const char* from, const char* to) {
    const int result = rename(from, to);
    // A failed rename has replaced nothing, so it asks for no flush, and its result is passed on
    // unchanged.
    if (result == 0) Flush();
    return result;
  };
  calls_ = std::make_unique<ScopedFileCalls>(std::move(calls));
}

WebStorage::~WebStorage() = default;

void WebStorage::Load(std::function<void(bool)> ready) {
  g_ready = std::move(ready);
  trovik_storage_mount(dir_.c_str());
}

void WebStorage::Flush() { trovik_storage_flush(); }

void WebStorage::AskToPersist() { trovik_storage_ask_persist(); }

int WebStorage::flushes() { return trovik_storage_flushes(); }

}  // namespace trovik::web
