/*
 * Checks the vector store by writing vectors with DISKIO, then examining the raw bytes of the
 * file, the values read back, or both. Expected bytes come from framed(), which passes the same
 * records through SEQWR, so DISKIO is held to the framing that writer really produces. Raw offsets
 * follow from the 16-byte header: its length word is at 0, VFORM at 4, IPREC at 8, NREC at 12,
 * NVAL at 16, the closing length word at 20 and the next record at 24. Tests of failing calls
 * catch the exception that ends the run and look at its status or type.
 */
#include "common/DISKIO.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "tests/support/zektest.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>


namespace zek {
namespace {

class Diskio : public zektest::ClearedRunDir {
 protected:
  // The block planner's empty file.
  void store(int n) { write(block_file_name(n), ""); }
  // What SEQWR writes for the same records: the framing every sequential
  // scratch file has.
  std::string framed(const std::vector<Rec>& recs) {
    // REPLACE starts the scratch file afresh, so repeated calls in one test do not mix records;
    // the unit is closed before its bytes are read.
    UOPEN(60, "frame.bin", UKind::SEQ, UStat::REPLACE);
    for (const Rec& r : recs) SEQWR(60, r);
    UCLOSE(60);
    return read("frame.bin");
  }
  template <class T>
  static T word(const std::string& s, size_t off) {
    // Copying the bytes avoids an aligned or typed access into the string. The caller must keep
    // off + sizeof(T) within s.
    T v;
    std::memcpy(&v, s.data() + off, sizeof v);
    return v;
  }
  // Runs f; expects the run to end on the disk failure with an error status.
  template <class F>
  void expect_read_failure(F f, const std::string& what) {
    zektest::Console console;
    // -1 stays in place when f returns normally, so a read that wrongly succeeds fails the status
    // check below.
    int status = -1;
    try {
      f();
    } catch (const RunEnded& e) {
      status = e.status;
    }
    const std::string con = console.text();
    EXPECT_EQ(status, EXIT_ERROR) << what;
    // The message, then an empty line (the carriage control is not shown).
    auto l = zektest::shown(con);
    int at = zektest::find_line(l, "DISK DATA READING FAILURE - RUN ABORTED");
    ASSERT_GE(at, 0) << what << "\n" << con;
    EXPECT_EQ(l[at], "DISK DATA READING FAILURE - RUN ABORTED") << what;
    ASSERT_LT(at + 1, static_cast<int>(l.size())) << what;
    EXPECT_EQ(l[at + 1], "") << what;
  }
};

std::vector<double> sparse10(int nonzero) {
  std::vector<double> a(10, 0.0);
  // The first five terms go to slots 0, 2, 4, 6, 8; from k = 5 the index wraps and moves to the
  // odd slots, so k = 5 gives 10 % 10 + 1 = 1. With N = 10 the sparse limit is 5, which puts
  // counts 5 and 6 on either side of it.
  for (int k = 0; k < nonzero; ++k) a[2 * k % 10 + (2 * k >= 10)] = 1.25 * (k + 1);
  return a;
}

TEST_F(Diskio, FormByCountOfNonZeroTerms) {
  struct Case {
    std::vector<double> a;
    int form;
  } cases[] = {
      {sparse10(5), 2},
      {sparse10(6), 1},
      {{3.0}, 1},               // N = 1: the sparse limit is 0
      {{0.0, 0.0, 0.0}, 2},     // zeros: an empty pair record
      {{0.0, -0.0, 7.0, 0.0}, 2},  // a negative zero is a zero
  };
  store(1);
  for (const auto& c : cases)
    for (int prec : {8, 4}) {
      int ip = prec;
      auto a = c.a;
      DISKIO(a.data(), 1, ip, 1, static_cast<int64_t>(a.size()));
      const std::string s = read(block_file_name(1));
      EXPECT_EQ(word<int32_t>(s, 4), c.form) << c.a.size() << " " << prec;
      EXPECT_EQ(word<int32_t>(s, 8), prec);
    }
}

TEST_F(Diskio, BitExactInDoubleRoundedInSingle) {
  std::mt19937 g(5);
  std::uniform_real_distribution<double> u(-1e3, 1e3);
  std::vector<double> dense(1000), sparse(1000, 0.0);
  for (double& v : dense) v = u(g) * std::pow(10.0, static_cast<int>(u(g)) % 40);
  dense[0] = -0.0;
  dense[1] = std::numeric_limits<double>::denorm_min();
  dense[2] = std::numeric_limits<double>::quiet_NaN();
  dense[3] = -std::numeric_limits<double>::infinity();
  dense[4] = 1e308;
  // 37 and 1000 share no factor, so the 400 indices are distinct. That is under the limit of 500,
  // so this vector takes the sparse form while the other takes the dense one.
  for (int k = 0; k < 400; ++k) sparse[(k * 37) % 1000] = u(g) / 7.0;
  store(2);
  for (const auto* src : {&dense, &sparse})
    for (int prec : {8, 4}) {
      int ip = prec;
      DISKIO(const_cast<double*>(src->data()), 1, ip, 2, 1000);
      // The fill of 99 shows whether a sparse read also sets the zero terms, which are not in the
      // file.
      std::vector<double> back(1000, 99.0);
      // 0 is no precision, so the check after the read proves that DISKIO set the word from the
      // file.
      ip = 0;
      DISKIO(back.data(), 2, ip, 2, 1000);
      EXPECT_EQ(ip, prec);
      if (prec == 8) {
        // A byte comparison is needed here: == would accept 0.0 for -0.0 and would reject the NaN
        // even when its bits are right.
        EXPECT_EQ(std::memcmp(back.data(), src->data(), 8000), 0);
      } else {
        for (int i = 0; i < 1000; ++i) {
          const double want = static_cast<float>((*src)[i]);
          if (std::isnan(want))
            EXPECT_TRUE(std::isnan(back[i]));
          else
            EXPECT_EQ(back[i], want) << i;
        }
      }
    }
}

TEST_F(Diskio, RecordBytesAreTheSequentialFraming) {
  store(3);
  // Sparse, double: A(3) = 1.5, A(7) = -2 of N = 10.
  std::vector<double> a(10, 0.0);
  a[2] = 1.5, a[6] = -2.0;
  int ip = 8;
  DISKIO(a.data(), 1, ip, 3, 10);
  std::string s = read(block_file_name(3));
  const int32_t h1[4] = {2, 8, 1, 2};
  EXPECT_EQ(s, framed({Rec().I(h1, 4), Rec().i(3).r(1.5).i(7).r(-2.0)}));
  // The header takes 4 + 16 + 4 bytes; the two pairs of 4 + 8 bytes take 4 + 24 + 4.
  EXPECT_EQ(s.size(), 24u + 32u);
  EXPECT_EQ(word<uint32_t>(s, 0), 16u);
  EXPECT_EQ(word<uint32_t>(s, 24), 24u);

  // Dense, double.
  std::vector<double> d{1, 2, 3};
  DISKIO(d.data(), 1, ip, 3, 3);
  const int32_t h2[4] = {1, 8, 1, 3};
  EXPECT_EQ(read(block_file_name(3)), framed({Rec().I(h2, 4), Rec().R(d.data(), 3)}));

  // Dense, single: first index, last index, count, then the values.
  ip = 4;
  DISKIO(d.data(), 1, ip, 3, 3);
  s = read(block_file_name(3));
  EXPECT_EQ(word<int32_t>(s, 4), 1);
  EXPECT_EQ(word<int32_t>(s, 8), 4);
  EXPECT_EQ(word<int32_t>(s, 12), 1);
  const float f[3] = {1, 2, 3};
  // Everything after the 24-byte header is one record, its first three words being I1 = 1, I2 = 3
  // and count = 3.
  EXPECT_EQ(s.substr(24), framed({Rec().i(1).i(3).i(3).S(f, 3)}));

  // Sparse, single; and a pair record long enough to need several segments,
  // whose items are never split.
  for (int prec : {4, 8}) {
    std::vector<double> v(400, 0.0);
    Rec pairs;
    for (int k = 0; k < 190; ++k) {
      // The terms sit at even 1-based indices 2, 4, .. 380. 190 of them are below the limit of 200
      // for N = 400, so both precisions are stored sparse.
      v[2 * k + 1] = 0.5 + k;
      pairs.i(2 * k + 2);
      if (prec == 4)
        pairs.s(static_cast<float>(v[2 * k + 1]));
      else
        pairs.r(v[2 * k + 1]);
    }
    ip = prec;
    DISKIO(v.data(), 1, ip, 3, 400);
    const int32_t h[4] = {2, prec, 1, 190};
    s = read(block_file_name(3));
    EXPECT_EQ(s, framed({Rec().I(h, 4), pairs})) << prec;
    if (prec == 8) {
      // 85 pairs of 12 bytes make 1020, and the next index fills the segment to 1024; its 8-byte
      // value starts the second segment.
      EXPECT_EQ(word<uint32_t>(s, 24), 1024u);  // 85 pairs and one index
      // The first segment takes 1024 + 8 bytes with its length words. The second holds the pending
      // value, 84 pairs and one index, 8 + 1008 + 4 = 1020, since another value would pass 1024.
      // Its length word has the top bit set, unlike that of the first.
      EXPECT_EQ(word<uint32_t>(s, 24 + 1032), 1020u | 0x80000000u);
    }
  }
}

TEST_F(Diskio, EmptyAndZeroVectors) {
  store(4);
  int ip = 8;
  double none = 5.0;
  // With N = 0 the limit is 0 and so is the count, which selects the sparse form: a header and an
  // empty record. The variable only supplies an address, and the read must leave it at 5.
  DISKIO(&none, 1, ip, 4, 0);
  const int32_t h0[4] = {2, 8, 1, 0};
  EXPECT_EQ(read(block_file_name(4)), framed({Rec().I(h0, 4), Rec()}));
  DISKIO(&none, 2, ip, 4, 0);
  EXPECT_EQ(none, 5.0);

  std::vector<double> z(6, 0.0), back(6, 3.0);
  ip = 4;
  DISKIO(z.data(), 1, ip, 4, 6);
  const int32_t h1[4] = {2, 4, 1, 0};
  EXPECT_EQ(read(block_file_name(4)), framed({Rec().I(h1, 4), Rec()}));
  DISKIO(back.data(), 2, ip, 4, 6);
  EXPECT_EQ(back, z);
}

TEST_F(Diskio, ModesAndPrecisionWord) {
  store(5);
  store(6);
  auto a = sparse10(6);
  int ip = 5;  // not a precision: stored in double, the word corrected
  DISKIO(a.data(), 1, ip, 5, 10);
  EXPECT_EQ(ip, 8);
  EXPECT_EQ(word<int32_t>(read(block_file_name(5)), 8), 8);
  ip = 5;
  DISKIO(a.data(), 3, ip, 6, 10);
  EXPECT_EQ(read(block_file_name(6)), read(block_file_name(5)));

  ip = 4;
  DISKIO(a.data(), 1, ip, 5, 10);
  // The two fills differ, so b and c can agree only if modes 2 and 4 each set the whole vector.
  std::vector<double> b(10, 1.0), c(10, 2.0);
  ip = 8;
  DISKIO(b.data(), 2, ip, 5, 10);
  EXPECT_EQ(ip, 4);
  ip = 8;
  DISKIO(c.data(), 4, ip, 5, 10);
  EXPECT_EQ(ip, 4);
  EXPECT_EQ(b, c);
  EXPECT_EQ(b, a);  // these values are exact in single precision

  // Other modes touch no file, not even a missing one.
  for (int mode : {0, 5, -1}) {
    ip = 8;
    DISKIO(a.data(), mode, ip, 77, 10);
    EXPECT_FALSE(exists(block_file_name(77)));
  }
}

TEST_F(Diskio, LongSinglePrecisionVectors) {
  store(7);
  // 10,000,001 values fill one record; one more needs a second record.
  for (int64_t n : {10000001LL, 10000002LL}) {
    std::vector<double> a(static_cast<size_t>(n), 1.0);
    // A distinct last value shows that the term at the record boundary lands in its own place.
    a.back() = 3.5;
    int ip = 4;
    DISKIO(a.data(), 1, ip, 7, n);
    const std::string s = read(block_file_name(7));
    const int32_t nrec = n == 10000001 ? 1 : 2;
    EXPECT_EQ(word<int32_t>(s, 4), 1);
    EXPECT_EQ(word<int32_t>(s, 12), nrec);
    if (nrec == 2) {
      // The last record: (10000002, 10000002, 1, 3.5) in one segment.
      const size_t e = s.size() - 24;
      EXPECT_EQ(word<uint32_t>(s, e), 16u);
      EXPECT_EQ(word<int32_t>(s, e + 4), 10000002);
      EXPECT_EQ(word<int32_t>(s, e + 8), 10000002);
      EXPECT_EQ(word<int32_t>(s, e + 12), 1);
      EXPECT_EQ(word<float>(s, e + 16), 3.5f);
    }
    std::vector<double> b(static_cast<size_t>(n), 0.0);
    DISKIO(b.data(), 2, ip, 7, n);
    EXPECT_EQ(b, a);
  }
}

TEST_F(Diskio, ManyNonZeroTermsAreStoredDense) {
  // More than 5,000,000 non-zero terms though fewer than half of N.
  store(8);
  // N/2 is 5,000,002, so 5,000,001 non-zero terms would pass that half of the limit; only the cap
  // of 5,000,000 forces the dense form. The last one is at slot 10,000,000, still inside the
  // vector.
  const int64_t n = 10000004;
  std::vector<double> a(static_cast<size_t>(n), 0.0);
  for (int64_t i = 0; i < 5000001; ++i) a[static_cast<size_t>(2 * i)] = 2.0;
  int ip = 4;
  DISKIO(a.data(), 1, ip, 8, n);
  EXPECT_EQ(word<int32_t>(read(block_file_name(8)), 4), 1);
  std::vector<double> b(static_cast<size_t>(n), 9.0);
  DISKIO(b.data(), 2, ip, 8, n);
  EXPECT_EQ(b, a);
}

TEST_F(Diskio, DamagedFilesEndTheRun) {
  // Produces an intact file and returns its bytes; the cases below damage copies of these, so each
  // starts from a file DISKIO itself wrote.
  auto write_vec = [&](int file, std::vector<double> a, int prec) {
    store(file);
    int ip = prec;
    DISKIO(a.data(), 1, ip, file, static_cast<int64_t>(a.size()));
    return read(block_file_name(file));
  };
  std::vector<double> dense{1, 2, 3, 4}, sp(10, 0.0);
  sp[8] = 4.0;
  // In d8 the value record starts at 24 and its four reals at 28. In s8 the single pair has index
  // 9 at 28. In d4 the record has I1 at 28, I2 at 32 and the count at 36.
  const std::string d8 = write_vec(9, dense, 8), s8 = write_vec(10, sp, 8), d4 = write_vec(11, dense, 4);
  auto patched = [](std::string s, size_t off, int32_t v) {
    return s.replace(off, 4, reinterpret_cast<const char*>(&v), 4);
  };
  // Most cases change one fact about a good file. The overlong record needs three changes to keep
  // its framing consistent: 8 more bytes, and 40 in both length words, at 24 and at 24 + 4 + 40 =
  // 68. Only its size then disagrees with N = 4, which calls for 32 bytes. The index case leaves
  // the bytes alone and asks for N = 8, below the stored index 9.
  struct Case {
    const char* what;
    std::string bytes;  // file contents; "-" for no file
    int64_t n;
  } cases[] = {
      {"missing file", "-", 4},
      {"empty file", "", 4},
      {"header only", d8.substr(0, 24), 4},
      {"cut value record", d8.substr(0, d8.size() - 9), 4},
      {"damaged length word", patched(d8, 20, 17), 4},
      {"precision 5 in the header", patched(d8, 8, 5), 4},
      {"form 3 in the header", patched(d8, 4, 3), 4},
      {"dense length other than N", d8, 5},
      {"two value records said", patched(d8, 12, 2), 4},
      {"sparse count above N", patched(s8, 16, 11), 10},
      {"sparse index beyond N", s8, 8},
      {"sparse index 0", patched(s8, 28, 0), 10},
      {"sparse record shorter than its count", patched(s8, 16, 2), 10},
      {"record longer than its count", patched(patched(d8 + std::string(8, '\0'), 24, 40), 68, 40), 4},
      {"single-precision record count", patched(d4, 12, 2), 4},
      {"single-precision last index", patched(d4, 32, 5), 4},
      {"single-precision count word", patched(d4, 36, 3), 4},
  };
  for (const auto& c : cases) {
    if (c.bytes == "-")
      FDELETE(block_file_name(12));
    else
      write(block_file_name(12), c.bytes);
    std::vector<double> a(static_cast<size_t>(c.n), 0.0);
    expect_read_failure(
        [&] {
          int ip = 8;
          DISKIO(a.data(), 2, ip, 12, c.n);
        },
        c.what);
  }
}

// store() is left out on purpose: a write must end the run with the open error and must not create
// the file itself.
TEST_F(Diskio, WriteNeedsTheStoreFile) {
  zektest::Console console;
  int status = -1;
  std::vector<double> a{1, 2};
  try {
    int ip = 8;
    DISKIO(a.data(), 1, ip, 13, 2);
  } catch (const RunEnded& e) {
    status = e.status;
  }
  const std::string con = console.text();
  EXPECT_EQ(status, EXIT_ERROR);
  EXPECT_TRUE(zektest::has_line(zektest::shown(con), "ERROR : Cannot open file US0013.BIN")) << con;
  EXPECT_FALSE(exists(block_file_name(13)));
}

TEST_F(Diskio, FileNumberOutsideTheStoreIsAProgramError) {
  zektest::Console con;
  double a = 1;
  // These are the nearest numbers outside 1..9999. They raise ProgramStop, not the RunEnded of a
  // bad file.
  for (int file : {0, 10000}) {
    int ip = 8;
    EXPECT_THROW(DISKIO(&a, 2, ip, file, 1), ProgramStop) << file;
  }
}

}  // namespace
}  // namespace zek
