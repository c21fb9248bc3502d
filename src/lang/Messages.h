#pragma once

#include <string>

class DesktopPlatform;

// Indices of the message-text table that the program shows: message-box captions and texts,
// list entries, status lines and file-chooser filters.
enum MessageIndex : int {
  kMsgCaptionNoFileSelected = 1,
  kMsgCaptionNoAnalysisNecessary = 2,
  kMsgCaptionFileSelection = 4,
  kMsgCaptionBrowserNotFound = 5,
  kMsgCaptionPolicyFile = 6,
  kMsgCaptionLaunchBrowser = 8,
  kMsgCaptionConvert = 9,
  kMsgCaptionOutputFile = 10,
  kMsgCaptionSaveChanges = 11,
  kMsgCaptionInputFile = 12,
  kMsgCaptionNoConversionYet = 13,
  kMsgCaptionResetToDefaults = 14,
  kMsgCaptionNoFunction = 15,
  kMsgCaptionFileLocation = 16,
  kMsgCaptionReanalyse = 17,
  kMsgCaptionReloadPolicies = 18,
  kMsgCaptionEmail = 19,
  kMsgOutputFolderTitle = 22,
  kMsgCaptionDdeProblems = 24,
  kMsgDdeDisabled = 25,
  kMsgChooseFileFirst = 26,
  kMsgNoAnalysisNeeded = 27,
  kMsgInvalidOutputDirectory = 29,
  kMsgNoFilesFound = 30,         // xxxxxx: the input specification
  kMsgLocateBrowser = 31,
  kMsgPolicyFileNotFound = 32,   // xxxxxx: the policy file
  kMsgNoUrl = 45,
  kMsgNoFileName = 46,
  kMsgCommandFailed = 47,        // "ccc url": command and argument; nnn: error code
  kMsgConversionFailed = 48,
  kMsgFileNotLocated = 49,       // ffffff: the name
  kMsgChooseFileName = 50,
  kMsgSaveChangesQuestion = 51,
  kMsgConvertFirst = 52,
  kMsgResetDone = 53,
  kMsgBetaRelease = 54,
  kMsgRequestedFileNotFound = 55,  // hhhhhh: the file name
  kMsgReanalyseDone = 56,
  kMsgReloadDone = 57,
  kMsgEmailNotFound = 58,
  kMsgNeedDelimiter = 59,
  kMsgLogFileFailed = 69,        // ffffff: the log file
  kMsgLogFileInstead = 70,       // ffffff: the log file used instead
  kMsgConversionComplete = 71,
  kMsgFilterInputFiles = 86,
  kMsgFilterPolicyFiles = 87,
  kMsgFilterHtmlFiles = 88,
  kMsgFilterPrograms = 89,
  kMsgFilterLogFiles = 91,
  kMsgFilterLanguageFiles = 92,
  kMsgFilterStyleFiles = 93,
  kMsgInputPlainText = 95,
  kMsgInputTabDelimited = 96,
  kMsgInputCommaDelimited = 97,
  kMsgInputOtherDelimited = 98,
  kMsgOutputRtfToFile = 104,
  kMsgCaptionNoDelimiter = 108,
  kMsgFilterIncludeFiles = 109,
  kMsgInputTextTable = 115,
  kMsgOutputFileExists = 116,    // ffffff: the output file
  kMsgFilesAllEmpty = 117,
  kMsgCaptionNoRtfViewer = 118,
  kMsgNoRtfViewer = 119,
  kMsgRunTally = 140,            // nnn, sss, fff: converted, skipped and failed files
  kMsgPolicyNotWhole = 141,      // xxxxxx: the policy file
  kMsgPolicyInForce = 142,       // xxxxxx: the policy file's name
  kMsgPolicyInForceDefault = 143,  // xxxxxx: the default policy file's name
  kMsgPolicyInForceNone = 144,
  kMsgInputIsFolder = 170,       // xxxxxx: the folder given as the input
  kMsgInputFileEmpty = 171,      // xxxxxx: the empty file given as the input
  kMsgPolicyFileNotSaved = 172,  // ffffff: the policy file; rrrrrr: why it could not be saved
  kMsgDefaultDocumentTitle = 182,  // FILENAME, TIMESTAMP, VERSION: the title's in-line tags
  kMsgEnterNumber = 145,
  kMsgEnterInteger = 146,
  kMsgEnterIntegerBetween = 147,  // lll, hhh: the lowest and highest number taken
  kMsgChooserFont = 148,
  kMsgChooserOpenFile = 190,     // titles of the choosers that are given none
  kMsgChooserOpenFiles = 191,
  kMsgChooserSaveFile = 192,
  kMsgChooserSelectFolder = 193,
  kMsgNoViewerChosen = 194,      // a run of the command line found no viewer
  kMsgOutputExistsLine = 196,    // between "ERROR: " and a blank before the path
  kMsgEnableOverwriteLine = 197, // xxxxxx: the label of the overwrite check box
  kMsgTipsHeading = 198,
  kMsgTipNumber = 199,           // nnn: the tip's number, "/", the number of tips
  kMsgFirstTip = 200,            // tip n is kMsgFirstTip + n - 1; the last is the end marker
};

// The tips and the end marker after them.
inline constexpr int kTipEntries = 51;

// Shows message text textIndex under caption captionIndex with the warning icon and an OK
// button.
void ShowMessageText(DesktopPlatform& platform, int textIndex, int captionIndex);
// The same with text already taken from the table and its placeholders replaced.
void ShowMessageText(DesktopPlatform& platform, const std::string& text, int captionIndex);
// A message-box text with its "\n\r" line breaks as plain line feeds, as lines written to a
// stream take it (each line then starts with its own first character, not a carriage return).
std::string ReplaceBoxLineBreaks(std::string text);
