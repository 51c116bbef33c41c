// tav_mkdat: builds the reader's resource container Tavinel.dat from the installed fonts and the
// artwork, and measures the result.
//
//   tav_mkdat --out Tavinel.dat --splash splash.jpg --skin skin.bmp [--fonts-conf FILE] [--depfile
//   FILE] tav_mkdat --report [Tavinel.dat] [--fonts-conf FILE] tav_mkdat --specimen PREFIX
//   [Tavinel.dat] [--text BOOK] [--fonts-conf FILE] tav_mkdat --family N [fit options] [--verbose]
//   (fits one family and prints its figures)
// The container and the fontconfig file default to those next to the executable. The fit options
// (--fit-ks, --list-ks, --frequent, --consensus, --ghost, --rounds, --coverage-rounds,
// --compose-open, --mask-share, --max-pieces) exist for tuning; the build uses the defaults.
// --max-pieces above 255 measures what sharing pieces costs: figures only, no item.
//
// The four glyph items are fitted on two threads, one family per thread; each family's work is
// sequential, so the bytes do not depend on which thread ran it.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ContainerItems.h"
#include "FamilyBuild.h"
#include "GlyphFaces.h"
#include "InputFile.h"
#include "OrbContainerWriter.h"
#include "Quality.h"
#include "Specimen.h"
#include "Syllables.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  TFileBytes file = ReadWholeFile(path);
  if (file.Error)
    throw std::runtime_error("cannot read " + path + ": " + std::strerror(file.Error));
  return std::move(file.Bytes);
}

std::string EscapeDep(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

std::string DefaultDat() {
  return TGlyphFaces::ExecutableDir() + "Tavinel.dat";
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: tav_mkdat --out DAT --splash JPEG --skin BMP [--fonts-conf FILE] [--depfile FILE]\n"
      "       tav_mkdat --report [DAT] [--fonts-conf FILE]\n"
      "       tav_mkdat --specimen PREFIX [DAT] [--text BOOK] [--fonts-conf FILE]\n"
      "       tav_mkdat --family N [fit options] [--verbose]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, splash, skin, conf, depfile, report, specimen, specimenDat, text;
  int onlyFamily = 0;
  TFamilyOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--out")
      out = next();
    else if (a == "--splash")
      splash = next();
    else if (a == "--skin")
      skin = next();
    else if (a == "--fonts-conf")
      conf = next();
    else if (a == "--depfile")
      depfile = next();
    else if (a == "--report")
      report = i + 1 < argc && argv[i + 1][0] != '-' ? next() : DefaultDat();
    else if (a == "--specimen") {
      specimen = next();
      specimenDat = i + 1 < argc && argv[i + 1][0] != '-' ? next() : DefaultDat();
    } else if (a == "--text")
      text = next();
    // Fitting experiments: one family, its figures as the fit sees them, no container.
    else if (a == "--family")
      onlyFamily = std::atoi(next().c_str());
    else if (a == "--fit-ks")
      options.FitKSWeight = std::atoi(next().c_str());
    else if (a == "--list-ks")
      options.ListKSWeight = std::atoi(next().c_str());
    else if (a == "--consensus")
      options.Fit.ConsensusPercent = std::atoi(next().c_str());
    else if (a == "--rounds")
      options.Fit.Rounds = std::atoi(next().c_str());
    else if (a == "--coverage-rounds")
      options.CoverageRounds = std::atoi(next().c_str());
    else if (a == "--verbose")
      options.Verbose = true;
    else if (a == "--frequent")
      options.FrequentWeight = std::atoi(next().c_str());
    else if (a == "--ghost")
      options.Fit.GhostPercent = std::atoi(next().c_str());
    else if (a == "--compose-open")
      options.ListOpenSyllables = false;
    else if (a == "--mask-share")
      options.Fit.ShareAfterUnlimited = false;
    else if (a == "--max-pieces")
      options.Fit.MaxPieces = std::atoi(next().c_str());
    else
      return Usage();
  }
  try {
    // fontconfig reads a relative file name against its own folder, not ours.
    if (!conf.empty()) conf = std::filesystem::absolute(conf).string();
    if (!report.empty()) {
      PrintQualityTable(MeasureContainer(report, conf), stdout);
      return 0;
    }
    if (!specimen.empty()) {
      if (specimenDat.empty()) return Usage();
      WriteSpecimenSheet(specimen, specimenDat, conf, text);
      return 0;
    }
    if (options.Fit.MaxPieces < 1) return Usage();
    if (onlyFamily >= 1 && onlyFamily <= 4) {
      TFamilyBuild b = BuildFamily(onlyFamily, conf, options);
      std::vector<double> drawn[2], composed[2];
      for (int s = 0; s < (int)b.Composed.size(); ++s)
        for (int ks = 0; ks < 2; ++ks) {
          if (ks && !Syllables().IsKS[s]) continue;
          drawn[ks].push_back(b.Listed[s] ? 1.0 : b.Composed[s]);
          if (!b.Listed[s]) composed[ks].push_back(b.Composed[s]);
        }
      TQualityRow row;
      row.Family = onlyFamily;
      row.Listed = int(std::count(b.Listed.begin(), b.Listed.end(), true));
      row.Cut = b.CutSyllables;
      for (int ks = 0; ks < 2; ++ks)
        row.Drawn[ks] = Summarise(drawn[ks]), row.Composed[ks] = Summarise(composed[ks]);
      PrintQualityTable({row}, stdout);
      std::printf("%.1f s\n", b.Seconds);
      return 0;
    }
    // The container takes only items the reader can load.
    if (out.empty() || splash.empty() || skin.empty() || options.Fit.MaxPieces > kMaxPieces)
      return Usage();

    const auto start = std::chrono::steady_clock::now();
    // The slowest family first, so the two threads finish together.
    const int families[4] = {3, 4, 2, 1};
    std::vector<TFamilyBuild> builds(4);
    std::atomic<int> nextFamily{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto worker = [&] {
      for (int k; (k = nextFamily++) < 4;) {
        try {
          builds[k] = BuildFamily(families[k], conf, options);
        } catch (...) {
          std::lock_guard<std::mutex> lock(failureMutex);
          if (!failure) failure = std::current_exception();
        }
      }
    };
    std::thread second(worker);
    worker();
    second.join();
    if (failure) std::rethrow_exception(failure);
    // A face that sits too high or too low for the family's baseline would ship syllables with
    // their tops or bottoms cut off, while every similarity figure still looked fine.
    for (const TFamilyBuild& b : builds)
      if (b.CutSyllables > 0)
        throw std::runtime_error(
            "family " + std::to_string(b.Family) + " (" + b.FontFiles.front() +
            "): " + std::to_string(b.CutSyllables) +
            " syllables lose ink beyond the rasteriser's surface; the family's "
            "baseline does not suit this face");

    std::array<std::vector<uint8_t>, 5> glyphItems;
    for (const TFamilyBuild& b : builds) glyphItems[b.Family] = b.Item;
    WriteContainerFile(out, MakeContainerItems(glyphItems, ReadFile(splash), ReadFile(skin)),
                       DefaultContainerKeyWord);

    for (const TFamilyBuild& b : builds)
      std::printf("family %d %s: %zu bytes, %.1f s (%s)\n", b.Family, kFamilyNames[b.Family],
                  b.Item.size(), b.Seconds, b.FontFiles.empty() ? "" : b.FontFiles.front().c_str());
    std::printf("%s written in %.1f s\n", out.c_str(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

    if (!depfile.empty()) {
      std::ofstream dep(depfile);
      dep << EscapeDep(out) << ":";
      for (const TFamilyBuild& b : builds)
        for (const std::string& f : b.FontFiles)
          if (!f.empty()) dep << " " << EscapeDep(f);
      dep << "\n";
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tav_mkdat: %s\n", e.what());
    return 1;
  }
}
