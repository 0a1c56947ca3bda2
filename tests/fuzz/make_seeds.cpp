// Writes the seed corpus of the fuzz targets from the decks of the source
// tree (tests/decks/, examples/): make_seeds SOURCE_DIR OUT_DIR.
//   deck/          each ZEK deck whole
//   include/       the bulk lines of each ZEK deck
//   superelement/  a superelement file with each deck's grids and load sets,
//                  and files of one and two pairs on the nodes 1 and 2 of
//                  the superelement target's deck
//   nastran/       each NASTRAN deck whole
//   block/         each deck's numbers as block-store vectors (dense, sparse,
//                  single precision), behind the two length bytes
//   zek.dict, nastran.dict  the card names, control words and the first word of every deck
//                  line, a libFuzzer dictionary for the text targets
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/DISKIO.h"
#include "common/SUPREC.h"
#include "common/EDIT.h"
#include "deck/CRDTAB.h"
#include "deck/CTLLIN.h"
#include "common/UNITS.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

int field_int(const std::string& line, int k) {
  if (line.size() <= static_cast<size_t>(8 * k)) return 0;
  return std::atoi(line.substr(8 * k, 8).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path src = fs::absolute(argv[1]), out = fs::absolute(argv[2]);
  for (const char* d : {"deck", "include", "superelement", "nastran", "block"}) fs::create_directories(out / d);
  std::vector<fs::path> decks;
  for (const char* d : {"tests/decks", "examples"})
    for (const auto& e : fs::directory_iterator(src / d)) decks.push_back(e.path());
  std::sort(decks.begin(), decks.end());

  const fs::path work = out / "work";
  fs::create_directories(work);
  fs::current_path(work);
  int n = 0;
  std::set<std::string> words[2];  // ZEK, NASTRAN
  zek::CRDTAB(0);
  for (const std::string& name : zek::CRD.CARDNM) {
    const std::string w(zek::rtrim(name));
    if (!w.empty()) words[0].insert(w), words[1].insert(w);
  }
  for (int k = 1; k < 146; ++k) words[0].insert(zek::CTLKEY[k]);  // control-line words
  for (const char* w : {"INCLUDE", "BEGIN BULK", "ENDDATA", "CSUPEL", "VERSION", "SOLUTION"}) words[0].insert(w);
  for (const fs::path& p : decks) {
    const std::string ext = p.extension().string(), stem = p.stem().string();
    const std::string text = slurp(p);
    for (const std::string& l : lines_of(text)) {
      const size_t end = l.find_first_of(" ,=\t\r");
      const std::string w = l.substr(0, std::min<size_t>(end, 16));
      if ((ext == ".dat" || ext == ".nas") && !w.empty() && w[0] != '$' && w.find_first_of("\"\\") == std::string::npos)
        words[ext == ".nas"].insert(w);
    }
    if (ext == ".nas") {
      put(out / "nastran" / (stem + ".nas"), text);
      continue;
    }
    if (ext != ".dat") continue;
    ++n;
    put(out / "deck" / (stem + ".dat"), text);
    std::string bulk;
    std::vector<int32_t> grids, sets;
    std::vector<double> values;
    bool in_bulk = false;
    for (const std::string& l : lines_of(text)) {
      if (l.rfind("BEGIN", 0) == 0) {
        in_bulk = true;
        continue;
      }
      if (!in_bulk || l.rfind("ENDDATA", 0) == 0 || l.rfind("$", 0) == 0) continue;
      bulk += l + "\n";
      if (l.rfind("GRID ", 0) == 0) grids.push_back(field_int(l, 1));
      if (l.rfind("FORCE ", 0) == 0 || l.rfind("MOMENT ", 0) == 0) sets.push_back(field_int(l, 1));
      for (size_t c = 8; c + 1 < l.size(); c += 8) {
        const std::string f = l.substr(c, 8);
        char* end = nullptr;
        const double v = std::strtod(f.c_str(), &end);
        if (end != f.c_str()) values.push_back(v);
      }
    }
    put(out / "include" / (stem + ".dat"), bulk);

    // Superelement file: header (pairs, grids, cases), grid labels, one
    // record per load set.
    zek::UOPEN(zek::UNIT_BLOCKS, "SUP.BIN", zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::SEQWR(zek::UNIT_BLOCKS, zek::Rec().i(static_cast<int32_t>(grids.size())).i(static_cast<int32_t>(grids.size())).i(
                       static_cast<int32_t>(sets.size())));
    zek::SEQWR(zek::UNIT_BLOCKS, zek::Rec().I(grids.data(), static_cast<int64_t>(grids.size())));
    for (int32_t s : sets) zek::SEQWR(zek::UNIT_BLOCKS, zek::Rec().i(s));
    zek::UCLOSE(zek::UNIT_BLOCKS);
    put(out / "superelement" / (stem + ".bin"), slurp("SUP.BIN"));

    // Block files: the deck's numbers dense in double and single precision,
    // and spread out so that they are stored sparse.
    if (values.empty()) values.push_back(1.0);
    std::vector<double> sparse(values.size() * 3, 0.0);
    for (size_t k = 0; k < values.size(); ++k) sparse[3 * k + 1] = values[k];
    struct Kind {
      const char* name;
      std::vector<double>* v;
      int prec;
    } kinds[] = {{"dense8", &values, 8}, {"dense4", &values, 4}, {"sparse8", &sparse, 8}};
    for (const Kind& k : kinds) {
      std::vector<double> a = *k.v;
      const int64_t len = std::min<int64_t>(static_cast<int64_t>(a.size()), 4096);
      put("US0001.BIN", "");
      int prec = k.prec;
      zek::DISKIO(a.data(), 1, prec, 1, len);
      const uint16_t head = static_cast<uint16_t>(len - 1);
      put(out / "block" / (stem + "." + k.name),
          std::string{static_cast<char>(head & 0xff), static_cast<char>(head >> 8)} + slurp("US0001.BIN"));
    }
  }
  // Superelement files that the target's deck (grids 1 and 2, load set 1)
  // can take: one pair of both nodes, or one single-node pair each.
  for (int variant = 0; variant < 4; ++variant) {
    const bool split = variant & 1;
    const int32_t ncase = variant & 2 ? 2 : 1;
    zek::SupHead h;
    h.npair = split ? 2 : 1;
    h.nsup = 2;
    h.ncase = ncase;
    h.labels = {1, 2};
    h.cases = ncase == 2 ? std::vector<int32_t>{1, 7} : std::vector<int32_t>{1};
    zek::UOPEN(zek::UNIT_BLOCKS, "SUP.BIN", zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::SUPWRH(17, h);
    for (int p = 0; p < h.npair; ++p) {
      zek::SupPair sp;
      sp.n = split ? 6 : 12;
      for (int j = 0, at = 0; j < sp.n; ++j)
        for (int i = 0; i <= j; ++i) sp.k[at++] = i == j ? 2.0e4 : -1.0e3;
      for (int k = 0; k < sp.n; ++k) {
        sp.dof[2 * k] = split ? p + 1 : k / 6 + 1;
        sp.dof[2 * k + 1] = k % 6 + 1;
      }
      sp.p.assign(static_cast<size_t>(sp.n * ncase), 0.0);
      sp.p[0] = 100.0;
      zek::SUPWRP(17, sp, ncase);
    }
    zek::UCLOSE(zek::UNIT_BLOCKS);
    put(out / "superelement" / ("pairs" + std::to_string(variant) + ".bin"), slurp("SUP.BIN"));
  }
  fs::current_path(out);
  fs::remove_all(work);
  for (int k = 0; k < 2; ++k) {
    std::string dict;
    for (const std::string& w : words[k]) dict += "\"" + w + "\"\n";
    put(out / (k ? "nastran.dict" : "zek.dict"), dict);
  }
  put(out / "stamp", std::to_string(n) + " decks\n");
  return 0;
}
