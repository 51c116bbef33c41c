#pragma once
// A FIFO with a writer thread behind it: made at Path, then Bytes go in, Piece bytes at a time, so
// the reader sees the data arrive in parts whose size matches none of its own. The writer blocks
// until something opens the FIFO for reading; the destructor waits for it to finish.

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

class TFifoWriter {
 public:
  TFifoWriter(const std::string& Path, const std::string& Bytes, size_t Piece) {
    if (::mkfifo(Path.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO: " + Path);
    FThread = std::thread([Path, &Bytes, Piece] {
      std::ofstream out(Path, std::ios::binary);
      for (size_t at = 0; at < Bytes.size(); at += Piece)
        out.write(Bytes.data() + at,
                  static_cast<std::streamsize>(std::min(Piece, Bytes.size() - at)));
    });
  }
  ~TFifoWriter() { Join(); }
  TFifoWriter(const TFifoWriter&) = delete;
  TFifoWriter& operator=(const TFifoWriter&) = delete;
  void Join() {
    if (FThread.joinable()) FThread.join();
  }

 private:
  std::thread FThread;
};
