// SaveARGB32ToBMP: the header field by field, rows bottom-up from any
// stride, read back by OpenCV's decoder where it is built, empty frames,
// refused arguments that create nothing, wide paths, failures of the write
// itself, and, where writes can return short or meet a closed pipe (POSIX),
// both of those.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_directory.h"
#include "support/self_execution.h"
#include "tintwell.h"

#if defined(TINTWELL_TEST_HAS_OPENCV_IMGCODECS)
#include <opencv2/imgcodecs.hpp>
#endif

#if !defined(_WIN32)
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// A frame of random bytes whose rows are `stride` bytes apart; with a
// negative stride the first row is the last one in memory. Bytes between
// rows are 0xEE so a writer that copies them shows it. The memory ends with
// the last byte of the last row, so reading past it is caught.
struct Frame {
  Frame(int32_t w, int32_t h, int32_t s, uint32_t seed)
      : width(w), height(h), stride(s) {
    const int64_t span = int64_t(s < 0 ? -s : s);
    memory.assign(size_t(span) * size_t(h - 1) + size_t(w) * 4, 0xEE);
    first_row = s < 0 ? memory.data() + span * (h - 1) : memory.data();
    std::mt19937 rng(seed);
    for (int32_t r = 0; r < h; ++r) {
      for (int32_t i = 0; i < w * 4; ++i) {
        Row(r)[i] = static_cast<uint8_t>(rng());
      }
    }
  }
  uint8_t* Row(int32_t r) { return first_row + ptrdiff_t(r) * stride; }

  int32_t width, height, stride;
  std::vector<uint8_t> memory;
  uint8_t* first_row;
};

uint32_t Field(const std::vector<uint8_t>& bytes, size_t offset, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[offset + i];
  return value;
}

class BmpWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }

  tintwell::testing::ScratchDirectory dir_;

  std::wstring WidePath(const std::string& name) const {
    return dir_.WidePath(name);
  }
  std::vector<uint8_t> ReadFile(const std::string& name) const {
    return dir_.ReadFile(name);
  }
  std::vector<std::string> Entries() const { return dir_.Entries(); }
  int32_t Save(const std::string& name, Frame& f) {
    return SaveARGB32ToBMP(WidePath(name).c_str(), f.first_row, f.width,
                           f.stride, f.height);
  }
};

TEST_F(BmpWriterTest, HeaderFieldsAreLittleEndian) {
  Frame frame(3, 2, 12, 1);
  ASSERT_EQ(Save("h.bmp", frame), 1);
  const std::vector<uint8_t> file = ReadFile("h.bmp");
  ASSERT_EQ(file.size(), 54u + 3 * 2 * 4);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  struct {
    size_t offset;
    int size;
    uint32_t value;
    const char* name;
  } const fields[] = {
      {2, 4, 78, "file size"},
      {6, 2, 0, "reserved 1"},
      {8, 2, 0, "reserved 2"},
      {10, 4, 54, "pixel data offset"},
      {14, 4, 40, "info header size"},
      {18, 4, 3, "width"},
      {22, 4, 2, "height"},
      {26, 2, 1, "planes"},
      {28, 2, 32, "bits per pixel"},
      {30, 4, 0, "compression"},
      {34, 4, 24, "image size"},
      {38, 4, 0, "horizontal resolution"},
      {42, 4, 0, "vertical resolution"},
      {46, 4, 0, "colours used"},
      {50, 4, 0, "important colours"},
  };
  for (const auto& f : fields) {
    EXPECT_EQ(Field(file, f.offset, f.size), f.value) << f.name;
  }
}

// The file holds exactly width * 4 bytes of each row, last row first, and a
// decoder nobody here wrote reads back the frame.
TEST_F(BmpWriterTest, RowsGoBottomUpFromAnyStride) {
  struct Case {
    int32_t width, height, stride;
  } const cases[] = {
      {2, 2, 8},           {5, 3, 20}, {5, 3, 20 + 12},
      {7, 4, -28},         {1, 1, 0},  {1921, 301, 1921 * 4 + 64},
      {640, 200, 640 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " stride " << c.stride);
    Frame frame(c.width, c.height, c.stride, uint32_t(c.width));
    ASSERT_EQ(Save("rows.bmp", frame), 1);
    const std::vector<uint8_t> file = ReadFile("rows.bmp");
    const size_t row_bytes = size_t(c.width) * 4;
    ASSERT_EQ(file.size(), 54 + row_bytes * c.height);
    for (int32_t r = 0; r < c.height; ++r) {
      const uint8_t* stored = file.data() + 54 + row_bytes * (c.height - 1 - r);
      ASSERT_TRUE(std::equal(stored, stored + row_bytes, frame.Row(r)))
          << "frame row " << r;
    }
#if defined(TINTWELL_TEST_HAS_OPENCV_IMGCODECS)
    const cv::Mat image =
        cv::imread((dir_ / "rows.bmp").string(), cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(image.empty());
    ASSERT_EQ(image.cols, c.width);
    ASSERT_EQ(image.rows, c.height);
    // OpenCV drops the alpha of an uncompressed 32-bit bitmap; the raw
    // bytes above cover it.
    const int channels = image.channels();
    ASSERT_TRUE(channels == 3 || channels == 4);
    for (int32_t r = 0; r < c.height; ++r) {
      for (int32_t x = 0; x < c.width; ++x) {
        for (int k = 0; k < channels; ++k) {
          ASSERT_EQ(image.ptr<uint8_t>(r)[x * channels + k],
                    frame.Row(r)[x * 4 + k])
              << "row " << r << " column " << x << " channel " << k;
        }
      }
    }
#endif
  }
}

TEST_F(BmpWriterTest, EmptyFrameGivesTheHeadersOnly) {
  struct Case {
    int32_t width, height;
  } const cases[] = {{5, 0}, {0, 5}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // No row is written, so no pixel buffer is needed.
    ASSERT_EQ(SaveARGB32ToBMP(WidePath("empty.bmp").c_str(), nullptr, c.width,
                              0, c.height),
              1);
    const std::vector<uint8_t> file = ReadFile("empty.bmp");
    ASSERT_EQ(file.size(), 54u);
    EXPECT_EQ(Field(file, 2, 4), 54u);
    EXPECT_EQ(Field(file, 18, 4), uint32_t(c.width));
    EXPECT_EQ(Field(file, 22, 4), uint32_t(c.height));
    EXPECT_EQ(Field(file, 34, 4), 0u);
  }
}

TEST_F(BmpWriterTest, ExistingFileIsReplaced) {
  {
    std::ofstream old(dir_ / "old.bmp", std::ios::binary);
    old << std::string(10000, 'x');
  }
  Frame frame(2, 2, 8, 7);
  ASSERT_EQ(Save("old.bmp", frame), 1);
  EXPECT_EQ(ReadFile("old.bmp").size(), 70u);
}

TEST_F(BmpWriterTest, RefusedArgumentsCreateNothing) {
  uint8_t pixels[64] = {};
  const int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* what;
    bool null_path;
    const uint8_t* bgra;
    int32_t width, stride, height;
    int32_t result = 0;
    const wchar_t* device = nullptr;  // written there instead of a file
  } const cases[] = {
    {"null path", true, pixels, 2, 8, 2},
    {"null pixels with rows", false, nullptr, 2, 8, 2},
    {"negative width", false, pixels, -2, 8, 2},
    {"negative height", false, pixels, 2, 8, -2},
    {"both negative", false, pixels, -2, -8, -2},
    // width * height * 4 wraps to 0 in 32 bits.
    {"product wraps", false, pixels, 65536, 0, 65536},
    // One pixel more than a 32-bit signed file size can describe.
    {"file size over 2^31 - 1", false, pixels, 536870899, 0, 1},
    {"tall frame over the limit", false, pixels, 1, 4, 536870899},
    {"largest sizes", false, pixels, kMax, 0, kMax},
#if !defined(_WIN32)
    // The largest frame a file can describe (2147483646 bytes with the
    // headers) is written, not refused: 2 GiB from one repeated row.
    {"largest describable frame", false, pixels, 2, 0, 268435449, 1,
     L"/dev/null"},
#endif
  };
  for (const Case& c : cases) {
    const std::wstring file = WidePath("refused.bmp");
    const wchar_t* path = c.device != nullptr ? c.device : file.c_str();
    EXPECT_EQ(SaveARGB32ToBMP(c.null_path ? nullptr : path, c.bgra, c.width,
                              c.stride, c.height),
              c.result)
        << c.what;
    EXPECT_TRUE(Entries().empty()) << c.what;
  }
}

TEST_F(BmpWriterTest, UnopenablePathReturnsZeroAndCreatesNothing) {
  Frame frame(2, 2, 8, 3);
  EXPECT_EQ(Save("missing/dir/x.bmp", frame), 0);
  EXPECT_EQ(SaveARGB32ToBMP(L"", frame.first_row, 2, 8, 2), 0);
  EXPECT_TRUE(Entries().empty());
  fs::create_directory(dir_ / "a_directory");
  EXPECT_EQ(Save("a_directory", frame), 0);
  EXPECT_TRUE(fs::is_directory(dir_ / "a_directory"));
}

// The name reaches the file system intact, surrogate pair included: as
// UTF-16 on Windows, as its UTF-8 form where file names are bytes.
TEST_F(BmpWriterTest, NonAsciiNameIsKept) {
  const std::wstring name = L"snap-\u00e9t\u00e9-\u65e5\u672c-\U0001F4F7.bmp";
  const std::string utf8 =
      "snap-\xC3\xA9t\xC3\xA9-\xE6\x97\xA5\xE6\x9C\xAC-\xF0\x9F\x93\xB7.bmp";
  Frame frame(2, 2, 8, 4);
  const std::wstring path = dir_.path().wstring() + L"/" + name;
  ASSERT_EQ(SaveARGB32ToBMP(path.c_str(), frame.first_row, 2, 8, 2), 1);
  EXPECT_EQ(Entries(), std::vector<std::string>{utf8});
  EXPECT_EQ(ReadFile(utf8).size(), 70u);
}

TEST_F(BmpWriterTest, PathThatIsNoUnicodeTextCreatesNothing) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows takes any UTF-16 name as it is";
#else
  Frame frame(2, 2, 8, 5);
  const wchar_t bad_values[] = {wchar_t(0xD800), wchar_t(0xDFFF),
                                wchar_t(0x110000)};
  for (wchar_t bad : bad_values) {
    const std::wstring path = dir_.path().wstring() + L"/bad" + bad + L".bmp";
    EXPECT_EQ(SaveARGB32ToBMP(path.c_str(), frame.first_row, 2, 8, 2), 0)
        << std::hex << uint32_t(bad);
  }
  EXPECT_TRUE(Entries().empty());
#endif
}

TEST(BmpWriter, FailedWriteReturnsZero) {
  struct stat info;
  if (stat("/dev/full", &info) != 0) GTEST_SKIP() << "no /dev/full";
  Frame frame(64, 64, 256, 6);
  EXPECT_EQ(SaveARGB32ToBMP(L"/dev/full", frame.first_row, 64, 256, 64), 0);
  EXPECT_EQ(SaveARGB32ToBMP(L"/dev/full", nullptr, 0, 0, 0), 0);
  EXPECT_EQ(stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

#if !defined(_WIN32)
// Short writes and SIGPIPE: a FIFO, interval timers and signal masks.

// Reads a FIFO in small pieces, pausing between them so the writer keeps
// finding the pipe full; stops after `limit` bytes (closing its end) or at
// the end of the data.
std::vector<uint8_t> DrainFifo(const std::string& path, size_t piece,
                               size_t limit) {
  std::vector<uint8_t> got;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return got;
  std::vector<uint8_t> buffer(piece);
  while (got.size() < limit) {
    const ssize_t n =
        read(fd, buffer.data(), std::min(piece, limit - got.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.insert(got.end(), buffer.begin(), buffer.begin() + n);
    const timespec pause = {0, 20000};
    nanosleep(&pause, nullptr);
  }
  close(fd);
  return got;
}

std::atomic<int> alarms{0};
void CountAlarm(int) { alarms.fetch_add(1, std::memory_order_relaxed); }

// A blocking write to a pipe returns short when a signal arrives after some
// bytes went through. A timer interrupts the writer thousands of times while
// a slow reader drains the FIFO, so the writer resumes in the middle of rows
// and of batches; the bytes read must be those of the same frame written to
// a regular file.
TEST_F(BmpWriterTest, ShortWritesResumeWhereTheyStopped) {
  Frame frame(1000, 300, 1000 * 4 + 12, 8);
  ASSERT_EQ(Save("reference.bmp", frame), 1);
  const std::vector<uint8_t> expected = ReadFile("reference.bmp");
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  // Only this thread takes the timer's signal: the reader blocks it.
  sigset_t alarm_only;
  sigemptyset(&alarm_only);
  sigaddset(&alarm_only, SIGALRM);
  pthread_sigmask(SIG_BLOCK, &alarm_only, nullptr);
  std::vector<uint8_t> got;
  std::thread reader([&] { got = DrainFifo(fifo, 4096, SIZE_MAX); });
  pthread_sigmask(SIG_UNBLOCK, &alarm_only, nullptr);

  struct sigaction action = {};
  action.sa_handler = CountAlarm;  // no SA_RESTART: writes return short
  sigemptyset(&action.sa_mask);
  struct sigaction old_action;
  ASSERT_EQ(sigaction(SIGALRM, &action, &old_action), 0);
  const itimerval every_100us = {{0, 100}, {0, 100}};
  alarms = 0;
  setitimer(ITIMER_REAL, &every_100us, nullptr);
  const std::wstring wide = WidePath("fifo");
  const int32_t result = SaveARGB32ToBMP(
      wide.c_str(), frame.first_row, frame.width, frame.stride, frame.height);
  const itimerval off = {};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &old_action, nullptr);
  reader.join();

  EXPECT_EQ(result, 1);
  EXPECT_GT(alarms.load(), 10) << "the writer was hardly interrupted";
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected);
}

// The outcome of one BMP write to a FIFO whose reader leaves after the
// headers, seen from the child process that wrote it.
enum BrokenPipeOutcome {
  kReturnedZero = 0,
  kReturnedOne = 1,
  kMaskChanged = 2,
  kPendingChanged = 3,
  kHandlerChanged = 4,
};

bool SigpipePending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

// Runs in a child: writes a frame larger than a pipe holds to `fifo` while
// a reader takes the 54 header bytes and closes, then checks that SIGPIPE's
// mask, pending state and disposition are what they were before.
int WriteToLeavingReader(const std::string& fifo, bool pending_before) {
  signal(SIGPIPE, SIG_DFL);
  sigset_t pipe_only, mask_before, mask_after;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  if (pending_before) {
    pthread_sigmask(SIG_BLOCK, &pipe_only, nullptr);
    raise(SIGPIPE);
  }
  pthread_sigmask(SIG_BLOCK, nullptr, &mask_before);
  std::thread reader([&] { DrainFifo(fifo, 54, 54); });
  Frame frame(512, 512, 512 * 4, 9);
  std::wstring wide(fifo.begin(), fifo.end());
  const int32_t result =
      SaveARGB32ToBMP(wide.c_str(), frame.first_row, 512, 512 * 4, 512);
  reader.join();
  pthread_sigmask(SIG_BLOCK, nullptr, &mask_after);
  struct sigaction disposition;
  sigaction(SIGPIPE, nullptr, &disposition);
  if (sigismember(&mask_before, SIGPIPE) != sigismember(&mask_after, SIGPIPE)) {
    return kMaskChanged;
  }
  if (SigpipePending() != pending_before) return kPendingChanged;
  if (disposition.sa_handler != SIG_DFL) return kHandlerChanged;
  return result == 0 ? kReturnedZero : kReturnedOne;
}

// With the default disposition, SIGPIPE would end the host. The writer
// returns 0 instead, consumes only the signal its own write raised, and
// leaves the host's signal state as it found it.
TEST_F(BmpWriterTest, ClosedPipeReturnsZeroAndLeavesTheHostAlive) {
  if (!tintwell::testing::CanExecuteItself()) {
    GTEST_SKIP() << "this program cannot start itself again by name (an "
                    "emulated build without a binfmt handler), as the "
                    "death test must";
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (bool pending_before : {false, true}) {
    SCOPED_TRACE(pending_before ? "SIGPIPE already pending"
                                : "nothing pending");
    const std::string fifo = (dir_ / "fifo").string();
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EXIT(_exit(WriteToLeavingReader(fifo, pending_before)),
                ::testing::ExitedWithCode(kReturnedZero), "");
  }
}

#endif  // !defined(_WIN32)

}  // namespace
