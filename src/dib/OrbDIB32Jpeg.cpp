// JPEG reading through libjpeg, the choice of reader by file name, and the averaging scaler used
// to fit a picture to a given size.
#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "InputFile.h"
#include "OrbDIB32.h"

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// decoder with the message kept here. Warnings (corrupt or missing data that libjpeg would paper
// over with grey) are counted, and the picture is then refused.
struct TJpegErrors {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
  int Warnings;
};

extern "C" void JpegErrorExit(j_common_ptr Info) {
  TJpegErrors* e = reinterpret_cast<TJpegErrors*>(Info->err);
  (*Info->err->format_message)(Info, e->Message);
  std::longjmp(e->Jump, 1);
}

extern "C" void JpegEmitMessage(j_common_ptr Info, int Level) {
  TJpegErrors* e = reinterpret_cast<TJpegErrors*>(Info->err);
  if (Level < 0 && e->Warnings++ == 0) (*Info->err->format_message)(Info, e->Message);
}

extern "C" void JpegOutputMessage(j_common_ptr) {}

// Decodes into Out (a fresh, empty image). Only plain data lives in this frame across the
// setjmp, so the jump back cannot skip a destructor; libjpeg's own memory goes with
// jpeg_destroy_decompress on every path. Returns false with Message set on failure.
bool DecodeJpeg(const uint8_t* Data, size_t Size, TOrbDIB32& Out, char* Message,
                size_t MessageSize) {
  jpeg_decompress_struct info;
  TJpegErrors errors;
  std::memset(&info, 0, sizeof info);
  info.err = jpeg_std_error(&errors.Pub);
  errors.Pub.error_exit = JpegErrorExit;
  errors.Pub.emit_message = JpegEmitMessage;
  errors.Pub.output_message = JpegOutputMessage;
  errors.Message[0] = 0;
  errors.Warnings = 0;
  if (setjmp(errors.Jump)) {
    jpeg_destroy_decompress(&info);
    std::snprintf(Message, MessageSize, "%s", errors.Message);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, Data, static_cast<unsigned long>(Size));
  jpeg_read_header(&info, TRUE);
  const unsigned long w = info.image_width, h = info.image_height;
  // A picture may not claim more pixels than its data could plausibly hold (about a thousand per
  // byte), so a small hostile file cannot make us allocate a huge image.
  const unsigned long long plausible = std::max<unsigned long long>(1ull << 16, 1024ull * Size);
  if (w < 1 || h < 1 || w > TOrbDIB32::MaxDimension || h > TOrbDIB32::MaxDimension ||
      static_cast<unsigned long long>(w) * h > plausible) {
    std::snprintf(Message, MessageSize,
                  "picture size %lu x %lu is out of range for a %zu-byte file", w, h, Size);
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    std::snprintf(Message, MessageSize, "CMYK pictures are not supported");
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_BGRX;  // straight into our pixel layout
  jpeg_start_decompress(&info);
  if (info.output_components != 4 ||
      !Out.SetSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height))) {
    std::snprintf(Message, MessageSize, "cannot hold a %u x %u picture", info.output_width,
                  info.output_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(Out.ScanLine(static_cast<int>(info.output_scanline)));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (errors.Warnings > 0) {
    std::snprintf(Message, MessageSize, "%s", errors.Message);
    return false;
  }
  return true;
}

std::string LowerExtension(const std::string& FileName) {
  const size_t slash = FileName.find_last_of('/');
  const size_t dot = FileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = FileName.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

void TOrbDIB32::LoadJpegFromMemory(std::span<const uint8_t> Data) {
  TOrbDIB32 picture;
  char message[JMSG_LENGTH_MAX + 64];
  if (!DecodeJpeg(Data.data(), Data.size(), picture, message, sizeof message))
    throw EOrbImageError(std::string("JPEG: ") + message);
  // libjpeg leaves the fourth byte to us; loaded pixels carry 0xFF there.
  for (int y = 0; y < picture.Height(); ++y) {
    uint32_t* p = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x) p[x] |= 0xFF000000u;
  }
  Adopt(picture);
}

void TOrbDIB32::LoadFromFile(const std::string& FileName) {
  const std::string ext = LowerExtension(FileName);
  const bool bmp = ext == ".bmp" || ext == ".dib";
  const bool jpeg = ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".jfif";
  if (!bmp && !jpeg)
    throw EOrbImageError("\"" + FileName + "\": unknown picture type \"" + ext + "\"");
  const TFileBytes file = ReadWholeFile(FileName);
  if (file.Error)
    throw EOrbImageError("\"" + FileName +
                         "\": " + (file.Opened ? "cannot read the file" : "cannot open the file"));
  const std::vector<uint8_t>& bytes = file.Bytes;
  try {
    if (bmp)
      LoadFromStream(std::span<const uint8_t>(bytes));
    else
      LoadJpegFromMemory(std::span<const uint8_t>(bytes));
  } catch (const EOrbImageError& e) {
    throw EOrbImageError("\"" + FileName + "\": " + e.what());
  }
}
