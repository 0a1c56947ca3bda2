// Units and their record framing: sequential, direct and text files.
//
// Modules name units by the unit table below and never take a scratch-file
// record apart themselves: each record kind has one reader and one writer
// in common/ (ELMREC, EQNREC, MPCREC, GRDREC, LCFILE, SETREC, BEAMREC,
// SHLREC, RESREC), which checks what it reads and returns false for a
// missing, short or impossible record; the caller then ends the run with
// damaged_record (common/STOP.h).
//
// Unformatted sequential records: each logical record is cut into segments
// of at most the unit's buffer length (1024 bytes by default) at item
// boundaries; a segment is [len][data][len] with the length little-endian
// in bits 0..30 and bit 31 set on every segment but the first.  Direct
// records have a fixed length, are padded with blanks, carry no length
// words, and record r starts at byte (r-1)*reclen.  File offsets are 64-bit.
//
// The bytes of the scratch files ZEK001.BIN..ZEK050.BIN may be in memory
// (common/SCRATCHSTORE.h): their length is file_length's, not the disk's.
#pragma once
#include <complex>
#include <cstdio>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zek {

// The unit table: the unit of every file the solver opens.  Scratch file
// ZEKnnn.BIN lives on unit nnn, so scratch_name(UNIT_x) names it; the card file
// ZEK001.BIN is written on unit 4 while the deck is still open on unit 1.
inline constexpr int UNIT_DECK = 1;      // the deck, until the scratch files are opened
inline constexpr int UNIT_CARDS = 1;     // ZEK001.BIN, the card file, after that
inline constexpr int UNIT_GRIDS = 3;     // ZEK003.BIN: grids and coordinate systems
inline constexpr int UNIT_CARDWR = 4;    // ZEK001.BIN while the deck reader writes it
inline constexpr int UNIT_PROFILE = 4;   // ZEK004.BIN: skyline profile and block plan
inline constexpr int UNIT_LOADS = 7;     // ZEK007.BIN: load cases, element loads, load vectors
inline constexpr int UNIT_EQNS = 8;      // ZEK008.BIN: grid, component, enforced value per equation
inline constexpr int UNIT_PHASE = 9;     // ZEK009.BIN: phase load records
inline constexpr int UNIT_STIFF = 10;    // ZEK010.BIN: element stiffness records
inline constexpr int UNIT_RECOVER = 11;  // ZEK011.BIN: element recovery records
inline constexpr int UNIT_BUCKLE = 12;   // ZEK012.BIN: element buckling records
inline constexpr int UNIT_MASS = 13;     // ZEK013.BIN: element mass records
inline constexpr int UNIT_MPC = 14;      // ZEK014.BIN: constraint equations
inline constexpr int UNIT_PROPS = 15;    // ZEK015.BIN: materials and property tables
inline constexpr int UNIT_ELTAB = 16;    // ZEK016.BIN: element table
inline constexpr int UNIT_BLOCKS = 17;   // USnnnn.BIN block store, superelement files
inline constexpr int UNIT_SETS = 19;     // ZEK019.BIN: SET and FREEBODY lists
inline constexpr int UNIT_ELLOADS = 20;  // ZEK020.BIN: element temperatures and accelerations
inline constexpr int UNIT_ENDF = 21;     // ZEK021.BIN: element end forces for the panel post-processing
inline constexpr int UNIT_EDGEF = 22;    // ZEK022.BIN: panel edge forces of the panel post-processing
inline constexpr int UNIT_POSTR = 23;    // ZEK023.BIN: panel post-processing results of the line elements
inline constexpr int UNIT_CDISP = 24;   // ZEK024.BIN: complex displacements per equation
inline constexpr int UNIT_FSTAGE = 25;  // ZEK025.BIN: frequency staging, then the request table
inline constexpr int UNIT_FRES = 26;    // ZEK026.BIN: frequency-response results per entry
inline constexpr int UNIT_DAMP = 27;     // ZEK027.BIN: element damping records
inline constexpr int UNIT_EDGES = 28;    // ZEK028.BIN: grid-graph edges
inline constexpr int UNIT_FIXDIR = 29;   // ZEK029.BIN: fixed directions
inline constexpr int UNIT_SCRATCH = 30;  // ZEK030.BIN: general scratch
inline constexpr int UNIT_MODES = 31;    // ZEK031.BIN: mode file
inline constexpr int UNIT_SPILL = 32;    // ZEK032.BIN: constraint spill
inline constexpr int UNIT_STRIPS = 33;   // ZEK033.BIN: strip aerodynamic records
inline constexpr int UNIT_AERO = 34;     // ZEK034.BIN: aerodynamic tables
inline constexpr int UNIT_GRDEQN = 35;   // ZEK035.BIN: grid DOF and equation numbers
inline constexpr int UNIT_DOFS = 36;     // ZEK036.BIN: element DOF lists
inline constexpr int UNIT_UF = 40;       // ZEK.UF1 .. ZEK.UF3: universal files
inline constexpr int UNIT_PATRAN = 41;   // post-processor (.PAT) files
inline constexpr int UNIT_FEMAP = 42;    // FEMAP output
inline constexpr int UNIT_NEUTRAL = 43;  // ZEK72.NEU / ZEK72B.NEU
inline constexpr int UNIT_GSM = 53;      // GSTIFF and GMASS (.DAT or .BIN): the global matrices
inline constexpr int UNIT_NODPOST = 47;  // per-case nodal post-processor (.NOD) file
inline constexpr int UNIT_ELSPOST = 48;  // per-case element post-processor (.ELS) file

enum class UKind { SEQ, DIR, TXT };
enum class UStat {
  OLD,      // must exist
  NEW,      // must not exist
  REPLACE,  // created when absent, written from its beginning when present
  APPEND,   // created when absent, positioned at its end
};

// Opens unit (1..99).  reclen: record length of a direct file, or the
// segment buffer of a sequential one (0: 1024).  Returns false when the
// file cannot be opened as asked.
bool UOPEN(int unit, const std::string& name, UKind kind, UStat st, int64_t reclen = 0);
// Opens or ends the run: " ERROR : Cannot open file NAME" and ENDRUN.
void UOPENX(int unit, const std::string& name, UKind kind, UStat st, int64_t reclen = 0);
void UCLOSE(int unit, bool del = false);
bool UISOPEN(int unit);
const std::string& UNAME(int unit);
int64_t URECL(int unit);
void UREWIND(int unit);
void UBACKSP(int unit);
// Closes every unit (the deck, the scratch files, the result files).
void UCLOSEALL();
// Closes the units of the scratch files without writing what they still
// hold in memory: at the end of a run, which deletes them next (megabytes
// of pages of a big model).  UCLOSE with del likewise writes nothing.
void drop_scratch_units();
bool FEXIST(const std::string& name);
// True when name is a file or names nothing: what a run may open to write
// (a pipe would hold it until someone came to its other end; a device is
// no file of the run's).
bool file_or_absent(const std::string& name);
void FDELETE(const std::string& name);
// The length of file NAME wherever its bytes are (a scratch file's may be
// in memory, see common/SCRATCHSTORE.h); -1 when there is no such file.
int64_t file_length(const std::string& name);

// One logical record being built: items in order.
class Rec {
 public:
  Rec& i(int32_t v) { return put(&v, 4, 1); }
  Rec& r(double v) { return put(&v, 8, 1); }
  Rec& s(float v) { return put(&v, 4, 1); }
  Rec& c(std::complex<double> v) { return put(&v, 16, 1); }
  Rec& t(std::string_view text) { return put(text.data(), static_cast<uint32_t>(text.size()), 1); }
  Rec& I(const int32_t* p, int64_t n) { return put(p, 4, n); }
  Rec& R(const double* p, int64_t n) { return put(p, 8, n); }
  Rec& S(const float* p, int64_t n) { return put(p, 4, n); }
  Rec& C(const std::complex<double>* p, int64_t n) { return put(p, 16, n); }
  size_t size() const { return bytes_.size(); }
  const unsigned char* data() const { return bytes_.data(); }
  void clear() { bytes_.clear(); runs_.clear(); }

  struct Run { uint32_t elsize; int64_t count; };
  const std::vector<Run>& runs() const { return runs_; }

 private:
  // Inline: records are built item by item, millions of items in a run.
  Rec& put(const void* p, uint32_t elsize, int64_t n) {
    if (n <= 0) return *this;
    const auto* b = static_cast<const unsigned char*>(p);
    bytes_.insert(bytes_.end(), b, b + static_cast<size_t>(elsize) * n);
    if (!runs_.empty() && runs_.back().elsize == elsize && elsize != 0) runs_.back().count += n;
    else runs_.push_back({elsize, n});
    return *this;
  }
  std::vector<unsigned char> bytes_;
  std::vector<Run> runs_;
};

// A record to build and write at once: cleared, its capacity kept, so that
// a writer of many small records allocates nothing after the first.  Built
// and written in one go, never held across another writer's call.
Rec& record_buffer();

// A logical record read back: items taken in order from its start.
class RecIn {
 public:
  int32_t i() { int32_t v; get(&v, 4); return v; }
  double r() { double v; get(&v, 8); return v; }
  float s() { float v; get(&v, 4); return v; }
  std::complex<double> c() { std::complex<double> v; get(&v, 16); return v; }
  std::string t(size_t n) { std::string v(n, ' '); get(v.data(), n); return v; }
  void I(int32_t* p, int64_t n) { get(p, 4 * n); }
  void R(double* p, int64_t n) { get(p, 8 * n); }
  void S(float* p, int64_t n) { get(p, 4 * n); }
  void C(std::complex<double>* p, int64_t n) { get(p, 16 * n); }
  void skip(size_t n) { pos_ = pos_ + n; }
  size_t left() const { return pos_ < buf.size() ? buf.size() - pos_ : 0; }
  size_t size() const { return buf.size(); }
  // Set when an item was asked for beyond the record's end (filled with 0).
  bool short_read = false;

  std::vector<unsigned char> buf;
  void reset() { pos_ = 0; short_read = false; }

 private:
  void get(void* p, size_t n);
  size_t pos_ = 0;
};

// A record to read into, its capacity kept from one read to the next;
// the same rule as record_buffer.
RecIn& record_inbuf();

// Sequential records.  SEQRD returns false at the end of the file.
void SEQWR(int unit, const Rec& rec);
bool SEQRD(int unit, RecIn& rec);
// The same record from COUNT items of ELSIZE bytes laid out by the writer
// (a big table built in the work array, without a Rec's copy of it).
void write_sequential_record(int unit, const void* bytes, int64_t count, uint32_t elsize);

// One run of a record's items read straight into place: `bytes` bytes to
// p, or read past when p is null.
struct RecPart {
  void* p;
  size_t bytes;
};
// The next sequential record read straight into the parts in order, without
// staging it whole, and what follows them read past; false at the end of the
// file.  size gets the record's length: a record shorter than the parts
// leaves the rest of them as they were.
bool read_record_into(int unit, std::span<const RecPart> parts, size_t& size);
// Direct records.  DIRWR ends the run ("EX_DIRWR") when the record is
// longer than the record length; DIRRD returns false for a record that is
// not in the file.
void DIRWR(int unit, int64_t recno, const Rec& rec);
bool DIRRD(int unit, int64_t recno, RecIn& rec);
// The same for a record laid out by its writer: N bytes of it (padded), or
// its first N bytes (zeros past the record length), without a Rec between.
void write_direct_record(int unit, int64_t recno, const void* bytes, size_t n);
bool read_direct_record(int unit, int64_t recno, void* bytes, size_t n);
// Formatted text lines ended by CR LF; TXTRD strips the line end.
void TXTWR(int unit, std::string_view line);
bool TXTRD(int unit, std::string& line);
// The next line of a text stream without its '\n' and one '\r' before it;
// false at the end of the stream with nothing read.  TXTRD reads its unit
// with it.
bool read_text_line(std::FILE* f, std::string& line);

}  // namespace zek
