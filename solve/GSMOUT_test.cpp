/*
 * Assembles small models into the block store, lets GSMOUT write them out and reads the files back
 * independently of the library's own readers. The results are checked against the stored blocks,
 * against sums formed directly from the element matrices, or against literal text. A test calls
 * assemble before out, because out takes its sizes from MOD and its terms from the store; maxa
 * then keeps the plan for the comparison.
 */
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/REQUEST.h"
#include "solve/ADDMAS.h"
#include "solve/ADDSTF.h"
#include "solve/BLKSTO.h"
#include "solve/GSMOUT.h"
#include "solve/SKYTEST.h"
#include "solve/eigfix.h"
#include "solve/eigtest.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>


using namespace zek;
using namespace zektest;
using eigfix::Elem;

namespace {

// A sequential binary file taken apart by its on-disk framing: 4-byte tags
// around every segment, bit 31 set on every segment of a record but the
// first.  The records' bytes, and per record the data length of each
// segment.
struct Framed {
  // One entry for each record, with the segments already joined and the tags removed.
  std::vector<std::string> recs;
  std::vector<std::vector<uint32_t>> segs;
  bool ok = true;
};

// Walks the file from tag to tag. The low 31 bits of a tag are the data length, and the same tag
// must follow the data. A cut-off segment, unequal tags or a continuation before any record ends
// the walk with ok false.
Framed unframe(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string b = ss.str();
  Framed out;
  size_t p = 0;
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  while (p < b.size()) {
    if (p + 4 > b.size()) return out.ok = false, out;
    const uint32_t tag = u32(p), len = tag & 0x7fffffffu;
    // A segment takes its data and two tags of 4 bytes. The size is tested first, so that the
    // closing tag is read only when it lies inside the file.
    if (p + 8 + len > b.size() || u32(p + 4 + len) != tag) return out.ok = false, out;
    if (!(tag & 0x80000000u)) {
      out.recs.emplace_back();
      out.segs.emplace_back();
    } else if (out.recs.empty()) {
      return out.ok = false, out;
    }
    out.recs.back().append(b, p + 4, len);
    out.segs.back().push_back(len);
    p += 8 + len;
  }
  return out;
}

// Copies bytes instead of casting the pointer, since a position in a record need not be aligned
// for T.
template <class T>
std::vector<T> values(const std::string& rec, size_t from, size_t n) {
  std::vector<T> v(n);
  std::memcpy(v.data(), rec.data() + from, n * sizeof(T));
  return v;
}

// Holds the MAXA of the last assembly, which the tests compare with what the file says.
class MatrixOutput : public EigenTest {
 protected:

  // Stiffness and consistent mass assembled into blocks of lb words.
  void assemble(const std::vector<Elem>& els, int32_t neq, int64_t lb) {
    eigfix::write_model(els, neq);
    eigfix::plan(lb);
    const int32_t ntot = MOD.NTOT;
    maxa.assign(neq, 0);
    std::vector<int32_t> ielem(10 * ntot + 1), flags(neq), setid(1), member(1);
    std::vector<double> d(neq), buf(MOD.LBLOCK);
    ADDSTF(maxa.data(), d.data(), buf.data(), ielem.data(), setid.data(), member.data(), 0, 0, 1);
    ADDMAS(maxa.data(), d.data(), buf.data(), flags.data(), ielem.data(), setid.data(), member.data(), 1, BIG, 1);
  }

  // MAXA and the buffer start as zeros, so the right values in a file can only come from the
  // store.
  void out(int kind) {
    std::vector<int32_t> m(MOD.NEQ, 0);
    std::vector<double> buf(MOD.LBLOCK, 0.0);
    GSMOUT(m.data(), buf.data(), kind);
  }

  // The profile of the blocks file1.. as the store holds it.
  std::vector<double> store_profile(int32_t file1) {
    std::vector<double> prof;
    for (int32_t k = 1; k <= MOD.NBLK; ++k) {
      std::vector<double> b(MOD.LBLOCK);
      read_block(file1 + k - 1, b.data(), MOD.LBLOCK);
      // BLKPOS is the number of profile terms before the block, so the difference is its length.
      // The rest of the buffer is not part of the profile.
      prof.insert(prof.end(), b.begin(), b.begin() + (maxa[MOD.BLKLST[k - 1] - 1] - MOD.BLKPOS[k - 1]));
    }
    return prof;
  }

  std::vector<int32_t> maxa;
};

// The fixed seed makes each model repeatable. Equations stay within 6 of a random base, which
// keeps the columns short; numbers outside 1..neq become 0, and one element may name an equation
// twice.
std::vector<Elem> random_model(int32_t neq, int count, uint32_t seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<Elem> els;
  for (int e = 0; e < count; ++e) {
    Elem el;
    el.eid = e + 1;
    el.type = 2;
    const int n = 2 + static_cast<int>(g() % 8);
    const int32_t base = 1 + static_cast<int32_t>(g() % neq);
    for (int a = 0; a < n; ++a) {
      const int32_t q = base + static_cast<int32_t>(g() % 13) - 6;
      el.lm.push_back(q < 1 || q > neq ? 0 : q);
    }
    el.k.assign(n * n, 0.0);
    el.m.assign(n * n, 0.0);
    for (int b = 0; b < n; ++b)
      for (int a = 0; a <= b; ++a) {
        // One draw fills both halves, so the matrices are symmetric.
        el.k[b * n + a] = el.k[a * n + b] = a == b ? 10.0 + u(g) : u(g);
        el.m[b * n + a] = el.m[a * n + b] = a == b ? 1.0 + 0.1 * u(g) : 0.01 * u(g);
      }
    els.push_back(el);
  }
  return els;
}

TEST_F(MatrixOutput, BinaryFilesHoldThePlanAndTheProfileInTheirFraming) {
  const int32_t neq = 300;  // MAXA longer than one segment
  const auto els = random_model(neq, 400, 4);
  // The first size is far above the profile, while the smaller ones must give more than two
  // blocks.
  for (int64_t lb : {1 << 20, 700, 400}) {
    SCOPED_TRACE(lb);
    assemble(els, neq, lb);
    REQ.MATOUT(1, 1) = 2;
    REQ.MATOUT(1, 2) = 2;
    out(1);
    out(2);
    const int32_t nblk = MOD.NBLK;
    if (lb < 1000) {
      EXPECT_GT(nblk, 2);
    }
    for (int kind : {1, 2}) {
      SCOPED_TRACE(kind);
      const Framed f = unframe(kind == 1 ? "GSTIFF.BIN" : "GMASS.BIN");
      ASSERT_TRUE(f.ok);
      // The counts, MAXA, and one record for each block.
      ASSERT_EQ(f.recs.size(), 2u + nblk);
      EXPECT_EQ(values<int32_t>(f.recs[0], 0, 2), (std::vector<int32_t>{neq, nblk}));
      ASSERT_EQ(f.recs[1].size(), 4u * neq);
      EXPECT_EQ(values<int32_t>(f.recs[1], 0, neq), maxa);
      // 256 integers to a full segment.
      EXPECT_EQ(f.segs[1], (std::vector<uint32_t>{1024, 176}));
      const auto prof = store_profile(kind == 1 ? 1 : nblk + 1);
      std::vector<double> all;
      int32_t next = 1;
      for (int32_t k = 1; k <= nblk; ++k) {
        const std::string& r = f.recs[1 + k];
        const auto fl = values<int32_t>(r, 0, 2);
        // Each block must start right after the last term of the one before, so that no term is
        // lost or written twice.
        EXPECT_EQ(fl[0], next);
        EXPECT_EQ(fl[1], maxa[MOD.BLKLST[k - 1] - 1]);
        const size_t n = static_cast<size_t>(fl[1] - fl[0] + 1);
        ASSERT_EQ(r.size(), 8 + 8 * n);
        const auto t = values<double>(r, 8, n);
        all.insert(all.end(), t.begin(), t.end());
        next = fl[1] + 1;
        // first, last and 127 reals, then 128 reals to a segment.
        const auto& sg = f.segs[1 + k];
        for (size_t s = 0; s + 1 < sg.size(); ++s) EXPECT_EQ(sg[s], 1024u);
        // The division rounds up: 127 reals with the two integers fill 1024 bytes exactly, and 128
        // reals need a second segment.
        EXPECT_EQ(sg.size(), (8 + 8 * n + 1023) / 1024);
      }
      EXPECT_EQ(next, maxa.back() + 1);
      // Binary output keeps every bit, so the terms are compared for equality.
      EXPECT_EQ(all, prof);
    }
    // The stiffness terms rebuilt from MAXA alone are the assembled sums.
    const Framed f = unframe("GSTIFF.BIN");
    std::vector<double> prof;
    for (int32_t k = 1; k <= nblk; ++k) {
      const auto t = values<double>(f.recs[1 + k], 8, (f.recs[1 + k].size() - 8) / 8);
      prof.insert(prof.end(), t.begin(), t.end());
    }
    // The full matrix is summed from the elements with no use of the profile. Equation 0 is left
    // out, and repeated equations add up.
    std::vector<double> K(static_cast<size_t>(neq) * neq, 0.0);
    for (const Elem& e : els)
      for (int b = 0; b < e.n(); ++b)
        for (int a = 0; a < e.n(); ++a)
          if (e.lm[a] && e.lm[b]) K[(e.lm[b] - 1) * neq + (e.lm[a] - 1)] += e.k[b * e.n() + a];
    for (int32_t j = 1; j <= neq; ++j) {
      // The step in MAXA is the height of the column. With MAXA 1, 3, 5 column 3 has height 2 and
      // starts at row 2.
      const int32_t top = j - (maxa[j - 1] - (j > 1 ? maxa[j - 2] : 0)) + 1;
      // A column runs down to its diagonal at MAXA(j), so term (2, 3) of that example is number 5
      // - 1 = 4, index 3 in prof.
      for (int32_t i = top; i <= j; ++i)
        EXPECT_NEAR(prof[maxa[j - 1] - (j - i) - 1], K[(j - 1) * neq + (i - 1)], 1e-12);
    }
  }
}

// The two integers and 128 reals make 1032 bytes, 8 more than a segment holds.
TEST_F(MatrixOutput, BlockRecordOfExactly128RealsSpillsOneRealIntoASecondSegment) {
  // Columns of heights 1, 2, 3 and then 2: 1 + 2 + 3 + 61 * 2 = 128 words.
  std::vector<Elem> els;
  Elem e;
  e.eid = 1;
  e.lm = {1, 2, 3};
  e.k = e.m = {4, 1, 1, 1, 4, 1, 1, 1, 4};
  els.push_back(e);
  for (int32_t q = 3; q < 64; ++q) {
    Elem s;
    s.eid = q;
    s.lm = {q, q + 1};
    s.k = s.m = {2, -1, -1, 2};
    els.push_back(s);
  }
  assemble(els, 64, 1 << 20);
  ASSERT_EQ(maxa.back(), 128);
  REQ.MATOUT(1, 1) = 2;
  out(1);
  const Framed f = unframe("GSTIFF.BIN");
  ASSERT_TRUE(f.ok);
  ASSERT_EQ(f.recs.size(), 3u);
  EXPECT_EQ(f.segs[2], (std::vector<uint32_t>{1024, 8}));
  // The raw tag of the second segment has bit 31 set.
  std::ifstream in("GSTIFF.BIN", std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each segment adds 8 bytes of tags: the counts take 8 + 8, MAXA 8 + 256, and the first segment
  // of the block 8 + 1024.
  const size_t at = (8 + 8) + (8 + 4 * 64) + (8 + 1024);
  uint32_t tag;
  std::memcpy(&tag, b.data() + at, 4);
  EXPECT_EQ(tag, 0x80000008u);
  // The second segment is 4 + 8 + 4 bytes and ends the file.
  EXPECT_EQ(b.size(), at + 16);
}

TEST_F(MatrixOutput, TextFileLinesOfEightFields) {
  // The chain 2 -1 / -1 2 -1 / -1 1, one block.
  std::vector<Elem> els;
  for (int32_t q = 1; q <= 3; ++q) {
    Elem s;
    s.eid = q;
    // For q = 1 the first equation is 0, which ties the chain to the ground: the first diagonal is
    // 1 + 1 = 2 and the last only 1.
    s.lm = {q - 1, q};
    s.k = {1, -1, -1, 1};
    s.m = {0.5, 0, 0, 0.5};
    els.push_back(s);
  }
  assemble(els, 3, 1 << 20);
  REQ.MATOUT(1, 1) = 1;
  REQ.MATOUT(1, 2) = 7;  // any other positive value: text too
  out(1);
  out(2);
  // The terms run down each column to its diagonal: 2, then -1 and 2, then -1 and 1.
  EXPECT_EQ(read("GSTIFF.DAT"),
            "              3              1\r\n"
            "              1              3              5\r\n"
            "              1              5\r\n"
            "  2.0000000E+00 -1.0000000E+00  2.0000000E+00 -1.0000000E+00  1.0000000E+00\r\n");
  EXPECT_EQ(read("GMASS.DAT"),
            "              3              1\r\n"
            "              1              3              5\r\n"
            "              1              5\r\n"
            "  1.0000000E+00  0.0000000E+00  1.0000000E+00  0.0000000E+00  5.0000000E-01\r\n");
  EXPECT_FALSE(exists("GSTIFF.BIN"));
}

TEST_F(MatrixOutput, TextFileReadsBackTheTermsOfEveryBlock) {
  const int32_t neq = 50;
  const auto els = random_model(neq, 60, 8);
  assemble(els, neq, 120);
  ASSERT_GT(MOD.NBLK, 2);
  REQ.MATOUT(1, 1) = 1;
  out(1);
  std::istringstream in(read("GSTIFF.DAT"));
  std::string line;
  // Takes whole lines until the count is reached. A group that did not start on a new line would
  // bring in extra values and fail the size check.
  auto ints = [&](size_t count) {
    std::vector<int64_t> v;
    while (v.size() < count && std::getline(in, line)) {
      EXPECT_EQ(line.back(), '\r');
      line.pop_back();
      // Eight fields of 15 characters.
      EXPECT_LE(line.size(), 120u);
      EXPECT_EQ(line.size() % 15, 0u);
      for (size_t p = 0; p < line.size(); p += 15) v.push_back(std::stoll(line.substr(p, 15)));
    }
    EXPECT_EQ(v.size(), count);
    return v;
  };
  auto reals = [&](size_t count) {
    std::vector<double> v;
    while (v.size() < count && std::getline(in, line)) {
      line.pop_back();
      EXPECT_EQ(line.size() % 15, 0u);
      for (size_t p = 0; p < line.size(); p += 15) v.push_back(std::stod(line.substr(p, 15)));
    }
    EXPECT_EQ(v.size(), count);
    return v;
  };
  EXPECT_EQ(ints(2), (std::vector<int64_t>{neq, MOD.NBLK}));
  const auto m = ints(neq);
  for (int32_t j = 0; j < neq; ++j) EXPECT_EQ(m[j], maxa[j]);
  std::vector<double> all;
  for (int32_t k = 1; k <= MOD.NBLK; ++k) {
    const auto fl = ints(2);
    const auto t = reals(static_cast<size_t>(fl[1] - fl[0] + 1));
    all.insert(all.end(), t.begin(), t.end());
  }
  const auto prof = store_profile(1);
  ASSERT_EQ(all.size(), prof.size());
  // Seven decimals after a leading digit leave a relative rounding error of at most 5e-8.
  for (size_t w = 0; w < prof.size(); ++w) EXPECT_NEAR(all[w], prof[w], 5e-8 * std::fabs(prof[w]));
  // Nothing may follow the last block.
  EXPECT_FALSE(std::getline(in, line));
}

TEST_F(MatrixOutput, NoRequestWritesNothing) {
  const auto els = random_model(20, 10, 2);
  assemble(els, 20, 1 << 20);
  // Taken after the assembly, so that only text from GSMOUT could make a difference.
  const std::string before = con.text();
  out(1);
  out(2);
  EXPECT_EQ(con.text(), before);
  for (const char* f : {"GSTIFF.DAT", "GSTIFF.BIN", "GMASS.DAT", "GMASS.BIN"}) EXPECT_FALSE(exists(f));
}

TEST_F(MatrixOutput, AnOlderLongerFileIsOverwritten) {
  // Bytes of the old file left behind the new records would read as a tag with a length far beyond
  // the end, and unframe would fail.
  write("GSTIFF.BIN", std::string(100000, 'x'));
  const auto els = random_model(20, 10, 6);
  assemble(els, 20, 60);
  REQ.MATOUT(1, 1) = 2;
  out(1);
  const Framed f = unframe("GSTIFF.BIN");
  ASSERT_TRUE(f.ok);
  EXPECT_EQ(f.recs.size(), 2u + MOD.NBLK);
  // A console line, then a progress line per block.
  EXPECT_NE(con.text().find(cat("GSMOUT No", fI(MOD.NBLK, 8), " from", fI(MOD.NBLK, 8))), std::string::npos);
}

}  // namespace
