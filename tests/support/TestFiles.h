#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// The mark of this test process in the names TempPath gives.
inline const std::string& TempRunMark() {
  static const std::string run = std::to_string(std::random_device{}());
  return run;
}

// A file name of the running test alone: ctest runs every test as its own process, in
// parallel, and other build folders run the same tests at the same time, so a fixed name
// would be shared.
inline std::string TempPath(const std::string& prefix, const std::string& name) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return ::testing::TempDir() + prefix + "_" + test->test_suite_name() + "_" + test->name() +
         "_" + TempRunMark() + "_" + name;
}

// Removes, once the process's tests are done, every file and folder in the temporary folder
// whose name carries this process's mark: the files TempPath named and those the program
// made beside them (an output named after its input). Without it each run of the suite
// leaves its files behind.
class RemoveTempFiles : public ::testing::Environment {
 public:
  void TearDown() override {
    const std::string mark = "_" + TempRunMark() + "_";
    std::error_code error;
    std::vector<std::filesystem::path> ours;
    for (std::filesystem::directory_iterator it(::testing::TempDir(), error), end;
         !error && it != end; it.increment(error))
      if (it->path().filename().string().find(mark) != std::string::npos)
        ours.push_back(it->path());
    for (const std::filesystem::path& path : ours)
      std::filesystem::remove_all(path, error);
  }
};

inline ::testing::Environment* const kRemoveTempFiles =
    ::testing::AddGlobalTestEnvironment(new RemoveTempFiles);

// A folder of the running test alone (see TempPath), made empty on construction and removed
// with everything in it on destruction.
struct TempFolder {
  explicit TempFolder(const std::string& prefix) : path(TempPath(prefix, "dir")) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The full name of name inside the folder.
  std::string File(const std::string& name) const { return (path / name).string(); }

  std::filesystem::path path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the entries of folder, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
