/*
 * Stores a vector of doubles in a numbered block file and loads it back. Writing counts the
 * nonzeros to choose a sparse or a dense form, and puts a four-word header record (form,
 * precision, record count, value count) in front of the data. Reading follows that header and ends
 * the run when a header, length or index does not fit. SegOut and SegIn do the framing for both: a
 * record is a chain of segments, each between two copies of its length word.
 */
#include "common/DISKIO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/STREAMBUF.h"
#include "common/UNITS.h"

namespace zek {

namespace {

constexpr int64_t MAXPAIR = 5000000;  // most pairs of a sparse vector
constexpr int64_t SPREC = 10000001;   // values per dense single-precision record
constexpr size_t SEG = 1024;          // segment buffer of a sequential file
// Top bit of a length word, set on every segment of a record but the first; this is how a reader
// finds where a record stops.
constexpr uint32_t MORE = 0x80000000u;

[[noreturn]] void readfail() {
  BOTHLN(" DISK DATA READING FAILURE - RUN ABORTED");
  BOTHLN("");
  ENDRUN(true);
}

// The file is closed however the call ends, with a stream buffer of its own.
struct File {
  std::unique_ptr<char[]> buf;
  std::FILE* f = nullptr;
  void open(const std::string& name, const char* mode) {
    f = std::fopen(name.c_str(), mode);
    if (f) buf = own_stream_buffer(f);
  }
  // The destructor body runs before the members go, so the stream is closed while its buffer still
  // exists.
  ~File() {
    if (f) std::fclose(f);
  }
};

// One sequential record, written as it is produced: items are packed into
// 1024-byte segments and never split, as SEQWR frames them.
class SegOut {
 public:
  explicit SegOut(std::FILE* f) : f_(f) {}

  template <class T>
  void put(const T* p, int64_t n) {
    constexpr size_t sz = sizeof(T);
    while (n > 0) {
      // Only whole items fit. After 85 sparse pairs of 12 bytes, 1020 bytes are used: the next
      // index fills the segment and its value opens a new one.
      const size_t room = (SEG - fill_) / sz;
      if (room == 0) {
        flush();
        continue;
      }
      const size_t take = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(room), n));
      if (fill_ == 0 && take * sz == SEG) {
        segment(p, SEG);  // a full segment straight from the caller's array
      } else {
        std::memcpy(buf_ + fill_, p, take * sz);
        fill_ += take * sz;
      }
      p += take;
      n -= static_cast<int64_t>(take);
    }
  }
  template <class T>
  void put1(T v) {
    put(&v, 1);
  }
  void end() {
    // A record without data still gets one segment of length 0, so the reader's begin and end find
    // a pair of length words.
    if (fill_ || first_) flush();
    first_ = true;
  }

 private:
  void flush() {
    segment(buf_, fill_);
    fill_ = 0;
  }
  void segment(const void* p, size_t n) {
    const uint32_t len = static_cast<uint32_t>(n) | (first_ ? 0u : MORE);
    if (std::fwrite(&len, 4, 1, f_) != 1 || (n && std::fwrite(p, 1, n, f_) != n) ||
        std::fwrite(&len, 4, 1, f_) != 1)
      disk_write_failure();
    first_ = false;
  }
  std::FILE* f_;
  unsigned char buf_[SEG];
  size_t fill_ = 0;
  bool first_ = true;
};

// One sequential record read piece by piece; every length word is checked,
// and the record must hold exactly what is taken from it.
class SegIn {
 public:
  explicit SegIn(std::FILE* f) : f_(f) {}

  void begin() {
    uint32_t len;
    if (!rd(len) || (len & MORE)) readfail();
    start(len);
  }
  void get(void* dst, size_t n) {
    auto* d = static_cast<unsigned char*>(dst);
    while (n > 0) {
      if (left_ == 0) {
        uint32_t len;
        // The closing length must match the opening one before the next segment is taken, and that
        // segment must be marked as a continuation.
        if (!tail() || !rd(len) || !(len & MORE)) readfail();  // the record ended early
        start(len);
        continue;
      }
      const size_t take = std::min(n, left_);
      if (std::fread(d, 1, take, f_) != take) readfail();
      d += take;
      n -= take;
      left_ -= take;
    }
  }
  void end() {
    if (left_ != 0 || !tail()) readfail();
    uint32_t len;
    if (rd(len)) {
      if (len & MORE) readfail();  // the record holds more
      // The length word just read belongs to the next record, so it is put back for begin. At the
      // end of the file there is nothing to put back.
      std::fseek(f_, -4, SEEK_CUR);
    }
  }

 private:
  bool rd(uint32_t& v) { return std::fread(&v, 4, 1, f_) == 1; }
  bool tail() {
    uint32_t t;
    return rd(t) && t == len_;
  }
  void start(uint32_t len) {
    len_ = len;
    left_ = len & ~MORE;
  }
  std::FILE* f_;
  uint32_t len_ = 0;
  size_t left_ = 0;
};

void write(const double* A, int& IPREC, const std::string& name, int64_t N) {
  // The caller sees this change: an unknown precision becomes 8.
  if (IPREC != 4 && IPREC != 8) IPREC = 8;
  const bool single = IPREC == 4;
  // Sparse form is kept up to half the length and at most MAXPAIR pairs. For N = 10, five nonzeros
  // are stored as pairs and six make the vector dense.
  const int64_t lim = std::min(N / 2, MAXPAIR);
  // One pass decides the form; it stops as soon as the vector is dense.
  int64_t nnz = 0;
  for (int64_t i = 0; i < N && nnz <= lim; ++i)
    if (A[i] != 0.0) ++nnz;

  // Tested before the open, since mode "wb" would create a file that is not there.
  if (!FEXIST(name)) {
    ERRLIN(cat(" ERROR : Cannot open file ", name));
    ENDRUN(true);
  }
  File file;
  file.open(name, "wb");
  if (!file.f) {
    ERRLIN(cat(" ERROR : Cannot open file ", name));
    ENDRUN(true);
  }
  SegOut out(file.f);
  auto header = [&](int32_t form, int32_t prec, int32_t nrec, int32_t nval) {
    const int32_t h[4] = {form, prec, nrec, nval};
    out.put(h, 4);
    out.end();
  };

  if (nnz <= lim) {
    header(2, IPREC, 1, static_cast<int32_t>(nnz));
    for (int64_t i = 0; i < N; ++i) {
      if (A[i] == 0.0) continue;
      // Indices are stored from 1, and the reader takes the 1 off again.
      out.put1(static_cast<int32_t>(i + 1));
      if (single)
        out.put1(static_cast<float>(A[i]));
      else
        out.put1(A[i]);
    }
    out.end();
  } else if (!single) {
    header(1, 8, 1, static_cast<int32_t>(N));
    out.put(A, N);
    out.end();
  } else {
    // Rounded up: N = 10000002 gives two records, the second with a single value.
    const int64_t nrec = std::max<int64_t>(1, (N + SPREC - 1) / SPREC);
    header(1, 4, static_cast<int32_t>(nrec), static_cast<int32_t>(N));
    float buf[2048];
    for (int64_t j = 1; j <= nrec; ++j) {
      const int64_t i1 = (j - 1) * SPREC + 1, i2 = std::min(j * SPREC, N);
      const int32_t w[3] = {static_cast<int32_t>(i1), static_cast<int32_t>(i2), static_cast<int32_t>(i2 - i1 + 1)};
      out.put(w, 3);
      for (int64_t i = i1; i <= i2;) {
        const int64_t n = std::min<int64_t>(2048, i2 - i + 1);
        for (int64_t k = 0; k < n; ++k) buf[k] = static_cast<float>(A[i - 1 + k]);
        out.put(buf, n);
        i += n;
      }
      out.end();
    }
  }
  // The error flag has to be read before the close, and the close can itself fail when it writes
  // out the last buffer. Clearing file.f keeps the destructor from closing twice.
  const bool bad = std::ferror(file.f) != 0;
  const int rc = std::fclose(file.f);
  file.f = nullptr;
  if (bad || rc != 0) disk_write_failure();
}

void read(double* A, int& IPREC, const std::string& name, int64_t N) {
  File file;
  file.open(name, "rb");
  if (!file.f) readfail();
  SegIn in(file.f);
  int32_t h[4];
  in.begin();
  in.get(h, sizeof h);
  in.end();
  const int32_t form = h[0], prec = h[1], nrec = h[2], nval = h[3];
  if ((prec != 4 && prec != 8) || (form != 1 && form != 2)) readfail();
  const bool single = prec == 4;

  if (form == 1 && !single) {
    if (nrec != 1 || nval != N) readfail();
    in.begin();
    in.get(A, static_cast<size_t>(N) * 8);
    in.end();
  } else if (form == 2) {
    if (nrec != 1 || nval < 0 || nval > N) readfail();
    // Only nonzeros are in the file, so the other entries must be cleared first.
    ZEROR(A, N);
    const size_t vsz = single ? 4 : 8, psz = 4 + vsz;
    unsigned char buf[2048 * 12];
    in.begin();
    for (int64_t p = 0; p < nval;) {
      const int64_t n = std::min<int64_t>(2048, nval - p);
      in.get(buf, static_cast<size_t>(n) * psz);
      for (int64_t k = 0; k < n; ++k) {
        const unsigned char* q = buf + k * psz;
        int32_t idx;
        std::memcpy(&idx, q, 4);
        if (idx < 1 || idx > N) readfail();
        if (single) {
          float v;
          std::memcpy(&v, q + 4, 4);
          A[idx - 1] = v;
        } else {
          // Copied by bytes because the value starts 4 bytes into its pair and need not be aligned
          // for a double.
          std::memcpy(&A[idx - 1], q + 4, 8);
        }
      }
      p += n;
    }
    in.end();
  } else {
    if (nrec != std::max<int64_t>(1, (N + SPREC - 1) / SPREC)) readfail();
    float buf[2048];
    for (int64_t j = 1; j <= nrec; ++j) {
      int32_t w[3];
      in.begin();
      in.get(w, sizeof w);
      const int64_t i1 = (j - 1) * SPREC + 1, i2 = std::min(j * SPREC, N);
      // Each record repeats its own bounds, so one out of order or cut differently is caught
      // before its values are stored.
      if (w[0] != i1 || w[1] != i2 || w[2] != i2 - i1 + 1) readfail();
      for (int64_t i = i1; i <= i2;) {
        const int64_t n = std::min<int64_t>(2048, i2 - i + 1);
        in.get(buf, static_cast<size_t>(n) * 4);
        for (int64_t k = 0; k < n; ++k) A[i - 1 + k] = buf[k];
        i += n;
      }
      in.end();
    }
  }
  // The precision found in the file replaces the caller's, whatever was asked for.
  IPREC = prec;
}

}  // namespace

void DISKIO(double* A, int MODE, int& IPREC, int IFILE, int64_t N) {
  if (MODE < 1 || MODE > 4) return;
  // A file number outside the store or a length that the 4-byte indices
  // cannot address is the caller's fault, never the deck's.
  if (IFILE < 1 || IFILE > 9999 || N < 0 || N > INT32_MAX) EXSTOP("DISKIO");
  const std::string name = block_file_name(IFILE);
  // Modes 1 and 3 both write and modes 2 and 4 both read, with no difference within a pair.
  if (MODE == 1 || MODE == 3)
    write(A, IPREC, name, N);
  else
    read(A, IPREC, name, N);
}

}  // namespace zek
