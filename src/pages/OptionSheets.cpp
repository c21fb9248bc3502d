/*
 * Defines the four option sheets as constant tables and binds each sheet class to one of them.
 * Each SheetDefinition joins a dialog template carrying the shared OK, Cancel and Apply row, a
 * number, several lists of the same pages in different orders, a table pairing numbers with pages,
 * an optional single page, a placement and a flag. The accessor functions hand out these tables,
 * and the constructors pass them to BaseSheet. Only Sheet also passes MakeOutputPage, so only the
 * output sheet builds the page classes of OutputPages.cpp.
 */
#include "pages/OptionSheets.h"

#include "pages/OutputPages.h"
#include "pages/PageDefinitions.h"
#include "platform/DialogTemplate.h"

using CK = ControlKind;

// The closing row every sheet shares.
static constexpr ControlTemplate kSheetButtons[] = {
    {kSheetOk, CK::Button, kControlButtonRow | kControlDefault, "OK", 0},
    {kSheetCancel, CK::Button, kControlButtonRow, "Cancel", 0},
    {kSheetApply, CK::Button, kControlButtonRow, "Apply", 0},
};

// ---- Sheet ----

static constexpr DialogTemplate kOutputDialog = {
    kSheetOutputId, "Output policies for generated RTF file(s)", kSheetButtons};
// The eight output pages; kOutputSheet passes this one list in three of its page-list positions
// and kOutputTabs in the remaining one.
static constexpr const PageDefinition* kOutputMembers[] = {
    &kHyperlinksPage, &kFileGenRTFPage, &kFontPage, &kMakeHelpPage,
    &kPreProPage, &kRTFDocumentPage, &kRTFFormatPage, &kRTFSettingsPage};
// The help-file page is a tab of its own: the menu's "Make Windows help file" opens it.
static constexpr const PageDefinition* kOutputTabs[] = {
    &kRTFDocumentPage, &kFileGenRTFPage, &kFontPage, &kRTFFormatPage,
    &kHyperlinksPage, &kPreProPage, &kRTFSettingsPage, &kMakeHelpPage};
// Seven codes for eight members: kRTFDocumentPage has none and is the single page passed to
// kOutputSheet. Each code names one page, and no page appears twice.
static constexpr PageCodeTarget kOutputCodes[] = {
    {12, &kFileGenRTFPage}, {15, &kFontPage},     {19, &kHyperlinksPage},
    {23, &kMakeHelpPage},   {28, &kPreProPage},   {29, &kRTFFormatPage},
    {30, &kRTFSettingsPage},
};
// The sheet is placed BottomRight, and its flag is false, as it is for the analysis and
// configuration sheets.
static constexpr SheetDefinition kOutputSheet = {
    &kOutputDialog, 686, kOutputMembers, kOutputTabs, kOutputMembers, kOutputMembers,
    kOutputCodes, &kRTFDocumentPage, SheetPlacement::BottomRight, false};

// ---- SheetAnalysis ----

static constexpr DialogTemplate kAnalysisDialog = {
    kSheetAnalysisId, "Analysis policies for input text file(s)", kSheetButtons};
static constexpr const PageDefinition* kAnalysisMembers[] = {
    &kLookForPage, &kAnalysisPage, &kBulletsPage, &kHeadingPage,
    &kContentsPage, &kFileStructPage, &kPreFormatPage, &kTabAnalPage};
static constexpr const PageDefinition* kAnalysisTabs[] = {
    &kLookForPage, &kAnalysisPage, &kBulletsPage, &kContentsPage,
    &kFileStructPage, &kHeadingPage, &kPreFormatPage, &kTabAnalPage};
// The analysis sheet is the only one whose last two page lists differ: here kAnalysisPage comes
// ahead of kLookForPage.
static constexpr const PageDefinition* kAnalysisSaveOrder[] = {
    &kAnalysisPage, &kLookForPage, &kBulletsPage, &kHeadingPage,
    &kContentsPage, &kFileStructPage, &kPreFormatPage, &kTabAnalPage};
// Every analysis member has a code, and kAnalysisSheet passes nullptr as its single page.
static constexpr PageCodeTarget kAnalysisCodes[] = {
    {2, &kAnalysisPage},    {3, &kBulletsPage},   {5, &kContentsPage},
    {14, &kFileStructPage}, {17, &kHeadingPage},  {20, &kLookForPage},
    {27, &kPreFormatPage},  {39, &kTabAnalPage},
};
static constexpr SheetDefinition kAnalysisSheet = {
    &kAnalysisDialog, 685, kAnalysisMembers, kAnalysisTabs, kAnalysisMembers,
    kAnalysisSaveOrder, kAnalysisCodes, nullptr, SheetPlacement::BottomLeft, false};

// ---- SheetConfig ----

static constexpr DialogTemplate kConfigDialog = {kSheetConfigId, "Configuration Files",
                                                 kSheetButtons};
// The same four pages fill every page-list slot; kLinkDictPage has no entry in kConfigCodes and is
// the single page passed to kConfigSheet.
static constexpr const PageDefinition* kConfigMembers[] = {&kLinkDictPage, &kSDFPage, &kTDFPage,
                                                     &kTextSubsPage};
static constexpr PageCodeTarget kConfigCodes[] = {
    {31, &kSDFPage}, {42, &kTDFPage}, {51, &kTextSubsPage}};
static constexpr SheetDefinition kConfigSheet = {
    &kConfigDialog, 687, kConfigMembers, kConfigMembers, kConfigMembers, kConfigMembers,
    kConfigCodes, &kLinkDictPage, SheetPlacement::BottomLeft, false};

// ---- SheetSettings ----

static constexpr DialogTemplate kSettingsDialog = {kSheetSettingsId, "Program Settings",
                                                   kSheetButtons};
static constexpr const PageDefinition* kSettingsMembers[] = {
    &kSettingsDragPage, &kSettingsDocoPage, &kSettingsViewerPage, &kSettingsPolicyPage,
    &kSettingsMessagesPage};
static constexpr const PageDefinition* kSettingsTabs[] = {
    &kSettingsDocoPage, &kSettingsDragPage, &kSettingsMessagesPage, &kSettingsPolicyPage,
    &kSettingsViewerPage};
// Loaded and saved in this order.
static constexpr const PageDefinition* kSettingsFanOut[] = {
    &kSettingsPolicyPage, &kSettingsViewerPage, &kSettingsDragPage, &kSettingsDocoPage,
    &kSettingsMessagesPage};
static constexpr PageCodeTarget kSettingsCodes[] = {
    {32, &kSettingsDragPage}, {33, &kSettingsDocoPage}, {36, &kSettingsMessagesPage},
    {37, &kSettingsPolicyPage}};
// Only the settings sheet has true as its flag and NearCentre as its placement;
// kSettingsViewerPage, the member without a code, is its single page.
static constexpr SheetDefinition kSettingsSheet = {
    &kSettingsDialog, 688, kSettingsMembers, kSettingsTabs, kSettingsFanOut, kSettingsFanOut,
    kSettingsCodes, &kSettingsViewerPage, SheetPlacement::NearCentre, true};

// Each accessor returns a static constexpr table, so the reference stays valid for the whole run
// of the program.
const SheetDefinition& OutputSheetDefinition() { return kOutputSheet; }
const SheetDefinition& AnalysisSheetDefinition() { return kAnalysisSheet; }
const SheetDefinition& ConfigSheetDefinition() { return kConfigSheet; }
const SheetDefinition& SettingsSheetDefinition() { return kSettingsSheet; }

// Only Sheet passes MakeOutputPage as its page factory; the other three call BaseSheet without
// one.
Sheet::Sheet(SheetHost& host, std::string caption)
    : BaseSheet(host, kOutputSheet, std::move(caption), &MakeOutputPage) {}
SheetAnalysis::SheetAnalysis(SheetHost& host, std::string caption)
    : BaseSheet(host, kAnalysisSheet, std::move(caption)) {}
SheetConfig::SheetConfig(SheetHost& host, std::string caption)
    : BaseSheet(host, kConfigSheet, std::move(caption)) {}
SheetSettings::SheetSettings(SheetHost& host, std::string caption)
    : BaseSheet(host, kSettingsSheet, std::move(caption)) {}
