// The private data directory in the browser: a directory of the page's file
// system kept in IndexedDB (IDBFS). It is read from IndexedDB once before the
// game starts; every whole-file replacement (engine/atomic_file.h) is followed
// by a flush of the directory back to IndexedDB, so a reload or a closed tab
// finds the last file written. Flushes do not overlap: one asked for while
// another runs follows it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/file_calls.h"

namespace trovik::web {

class WebStorage {
 public:
  explicit WebStorage(std::filesystem::path dir);
  ~WebStorage();

  // Mounts the directory and reads it from IndexedDB; `ready` runs once that
  // is done (with false when IndexedDB could not be read: the game starts with
  // an empty directory and still writes through).
  void Load(std::function<void(bool)> ready);
  // Asks for a flush to IndexedDB.
  static void Flush();
  // Asks the browser to keep the directory's storage through storage
  // pressure (once; call from a gesture).
  static void AskToPersist();
  // How many flushes have completed (the test reads it from the page too).
  static int flushes();

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<ScopedFileCalls> calls_;
};

}  // namespace trovik::web
