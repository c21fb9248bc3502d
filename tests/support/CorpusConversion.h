#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Kvlcons.h"
#include "support/Soffice.h"
#include "support/TestFiles.h"

// Converting the documents of the shared corpus as a user does: each document in a run of the
// console program of its own, then every RTF of a folder opened by LibreOffice and saved as a
// reader gets it (as UTF-8 text, or as HTML, which shows tables, lists and emphasis too).

// The folders of the shared corpus that every corpus check reads.
inline constexpr const char* kCorpusFolders[] = {"rfc",     "rfc-more", "misc",         "general",
                                                 "faults",  "faults-2", "labelled/docs"};

// The folders to check: those named by the environment variable variable (folders separated
// by ':'), else the corpus folders that exist under corpus.
inline std::vector<std::filesystem::path> CorpusFoldersToCheck(const std::filesystem::path& corpus,
                                                               const char* variable) {
  std::vector<std::filesystem::path> folders;
  if (const char* named = std::getenv(variable); named != nullptr && *named) {
    const std::string list = named;
    std::size_t from = 0;
    while (from <= list.size()) {
      std::size_t end = list.find(':', from);
      if (end == std::string::npos)
        end = list.size();
      if (end > from)
        folders.emplace_back(list.substr(from, end - from));
      from = end + 1;
    }
    return folders;
  }
  for (const char* folder : kCorpusFolders) {
    if (std::filesystem::is_directory(corpus / folder))
      folders.push_back(corpus / folder);
  }
  return folders;
}

// The name a folder is reported under: its path below the corpus ("labelled/docs"), else its
// last part.
inline std::string CorpusFolderName(const std::filesystem::path& corpus,
                                    const std::filesystem::path& folder) {
  const std::string full = folder.lexically_normal().generic_string();
  const std::string root = corpus.lexically_normal().generic_string();
  if (full.size() > root.size() + 1 && full.compare(0, root.size(), root) == 0 &&
      full[root.size()] == '/')
    return full.substr(root.size() + 1);
  return folder.filename().string();
}

inline std::vector<std::filesystem::path> TextFilesOf(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt")
      inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

struct ConvertedDocument {
  std::filesystem::path input;
  std::string name;       // folder/file, as reported
  std::string rtf;        // empty when the document did not convert
  std::string text;       // LibreOffice's output of the RTF; empty when it could not open it
  std::string failure;    // why the document did not convert (the program's messages)
  std::string messages;   // the program's messages of a conversion that succeeded
};

// The forms LibreOffice saves an RTF in: its filter and the extension of the file it writes.
struct ReaderForm {
  const char* filter;
  const char* extension;
};
inline constexpr ReaderForm kReaderText{"txt:Text (encoded):UTF8", ".txt"};
inline constexpr ReaderForm kReaderHtml{"html", ".html"};

// Converts every text document of folder into outDir (made here), each in a run of its own,
// then opens the RTFs in LibreOffice and saves them in form. A run that fails (a status other
// than 0, or no RTF) leaves the document with its messages as the failure.
inline std::vector<ConvertedDocument> ConvertCorpusFolder(const std::string& soffice,
                                                          const std::filesystem::path& corpus,
                                                          const std::filesystem::path& folder,
                                                          const std::filesystem::path& outDir,
                                                          const ReaderForm& form = kReaderText) {
  std::filesystem::create_directories(outDir);
  const std::string folderName = CorpusFolderName(corpus, folder);
  std::vector<ConvertedDocument> documents;
  std::vector<std::string> rtfs;
  for (const std::filesystem::path& input : TextFilesOf(folder)) {
    ConvertedDocument document;
    document.input = input;
    document.name = folderName + "/" + input.filename().string();
    const std::filesystem::path rtf = outDir / (input.stem().string() + ".rtf");
    const RunResult run = RunKvlcons({input.string(), "/OUTPUT=" + rtf.string()});
    if (run.status != 0 || !std::filesystem::exists(rtf)) {
      document.failure = "status " + std::to_string(run.status) + ": " +
                         run.messages.substr(0, run.messages.find('\n'));
    } else {
      document.rtf = rtf.string();
      document.messages = run.messages;
      rtfs.push_back(rtf.string());
    }
    documents.push_back(std::move(document));
  }
  if (!rtfs.empty())
    ConvertWithSoffice(soffice, rtfs, form.filter, outDir.string());
  for (ConvertedDocument& document : documents) {
    if (document.rtf.empty())
      continue;
    const std::string text = SofficeOutput(document.rtf, outDir.string(), form.extension);
    if (std::filesystem::exists(text))
      document.text = text;
  }
  return documents;
}

// Reports the documents that did not convert: they are outside a check that reads what a
// conversion wrote, and counted apart.
inline std::size_t ReportUnconverted(const std::vector<ConvertedDocument>& documents) {
  std::size_t count = 0;
  for (const ConvertedDocument& document : documents) {
    if (!document.rtf.empty())
      continue;
    ++count;
    std::printf("skipped %s: it did not convert (%s)\n", document.name.c_str(),
                document.failure.c_str());
  }
  return count;
}
