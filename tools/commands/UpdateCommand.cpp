/*
 * Replaces an MXF file's header metadata with that of an edited XML document, in four stages:
 * read, compare, plan, write. The present metadata and the document are loaded into two separate
 * metadata objects, so that they can be compared before the edited one is serialised into an
 * update plan. The calls that write come after the plan is made, so an error raised before then
 * stops the command with nothing written. Errors travel as exceptions, and a small wrapper
 * attaches the path of the file concerned to those that lack one.
 */
#include "tools/commands/UpdateCommand.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Factories/UID.h"
#include "Tessel/MXF/HeaderMetadataUpdate.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/ModificationIdentification.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "Tessel/Utils.h"
#include "tools/Diagnostics.h"
#include "tools/DictionaryOption.h"
#include "tools/InputFile.h"
#include "tools/OutputFile.h"
#include "tools/ToolErrors.h"
#include "tools/XMLDocumentInput.h"
#include "tools/commands/EssenceBoundChanges.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <system_error>

namespace mxfxml {

namespace {

using namespace Tessel;

// Runs `action`; what it throws about the file at `path` (anything but a FileError or
// a usage error, which name their own) becomes a FileError naming `path`, a system
// error as "<doing>: <reason>".
template <typename Action>
auto naming(const std::string& path, const char* doing, Action&& action) -> decltype(action()) {
    // The order of the handlers matters: the first one that matches wins, so the specific types
    // have to stand before std::exception, which would otherwise catch them too.
    try {
        return action();
    } catch (const FileError&) {
        throw;
    } catch (const UsageError&) {
        throw;
    } catch (const std::system_error& error) {
        // Only the text of the error code is used, not what(), so the message reads like "cannot
        // open: No such file or directory".
        throw FileError(path, std::string(doing) + ": " + error.code().message());
    } catch (const Exceptions::Assertion&) {
        // An assertion is passed on as it is, so it is not reported as a problem with the file at
        // `path`.
        throw;
    } catch (const std::exception& error) {
        throw FileError(path, error.what());
    }
}

// The MXF file must be a file that can be read and written by offset.
void checkIsRegularFile(const std::string& path) {
    if (isStandardStream(path))
        throw FileError(path, "update reads the MXF file by offset: name the file itself, not "
                              "standard input");
    struct stat status {};
    // A stat that fails is not reported here: the check lets the path through, and opening the
    // file then gives the reason. stat follows symbolic links, so a link to a regular file is
    // accepted.
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        throw FileError(path, "not a regular file: update reads and rewrites an MXF file by "
                              "offset, which a pipe or device does not allow");
}

// The product that the appended Identification set names as the writer of the change.
MXF::ProductIdentity thisTool() {
    unsigned major = 0, minor = 0, patch = 0;
    // sscanf stops at the first part it cannot read and leaves the rest at their initial 0, so a
    // version text of "1.2" would give 1, 2, 0.
    std::sscanf(MXFXML_VERSION, "%u.%u.%u", &major, &minor, &patch);
    MXF::ProductIdentity product;
    product.companyName = L"XMLBuilder";
    product.productName = L"mxfxml";
    product.productVersion = Types::ProductVersion(
        static_cast<std::uint16_t>(major), static_cast<std::uint16_t>(minor),
        static_cast<std::uint16_t>(patch), 0, Types::ProductVersion::ReleaseVersion::Released);
    product.versionString = Utils::stringToWstring(MXFXML_VERSION);
    product.productUID = Types::UniversalLabel(
        Types::UniversalLabel::Bytes{0x17, 0xd5, 0xdb, 0x07, 0x83, 0x4b, 0x4a, 0x51, 0x95, 0xc7,
                                     0x78, 0x27, 0xcf, 0x72, 0x54, 0x02});
    product.platform = L"mxfxml (Linux)";
    return product;
}

// The current time in UTC, to the millisecond.
Types::Timestamp now() {
    const auto time = std::chrono::system_clock::now();
    const auto seconds = std::chrono::system_clock::to_time_t(time);
    // The remainder keeps only the part below a whole second: 1700000000250 ms since the epoch
    // gives 250, while `seconds` carries the 1700000000.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    // std::tm counts years from 1900 and months from 0, hence the two additions: tm_year 125 and
    // tm_mon 0 stand for January 2025.
    return Types::Timestamp(
        static_cast<std::uint16_t>(utc.tm_year + 1900), static_cast<std::uint8_t>(utc.tm_mon + 1),
        static_cast<std::uint8_t>(utc.tm_mday), static_cast<std::uint8_t>(utc.tm_hour),
        static_cast<std::uint8_t>(utc.tm_min), static_cast<std::uint8_t>(utc.tm_sec),
        static_cast<std::uint16_t>(milliseconds));
}

// The file's own header metadata: that of its first partition that carries any.
std::unique_ptr<Metadata::PartitionMetadata>
originalMetadata(const MXF::MXFFile& file, const MXF::DictionaryPointer& dictionary) {
    // Partitions are tried in the order the file lists them, and the search ends at the first with
    // a nonzero byte count. Later copies are not read, so the comparison rests on this one alone.
    for (const auto& pack : file.partitions())
        if (pack.headerByteCount > 0)
            return MXF::readHeaderMetadataOfPartition(file, pack, dictionary);
    TESSEL_THROW(Exceptions::InvalidFormat, L"the file has no partition carrying header metadata");
}

// Warns of every essence-bound change; with --strict, refuses them.
void reportEssenceBoundChanges(const Arguments& arguments, const std::string& document,
                               const std::vector<std::string>& changes) {
    // All changes are printed before the strict check throws, so a refused run still shows every
    // edit that has to be looked at, not just a count.
    for (const auto& change : changes)
        warning(document, change);
    if (!changes.empty() && arguments.flag("strict"))
        throw FileError(document,
                        std::to_string(changes.size()) +
                            (changes.size() == 1 ? " edit contradicts" : " edits contradict") +
                            " the essence (--strict); nothing written");
}

// Returns 0 on success; a refusal or failure leaves as an exception. The positionals are indexed
// without a size check, relying on the two that updateCommand declares.
int runUpdate(const Arguments& arguments) {
    const bool inPlace = arguments.flag("in-place");
    const auto output = arguments.value("output");
    // Together these two tests let exactly one destination through, so further down `output` is
    // known to hold a value whenever `inPlace` is false.
    if (inPlace && output)
        throw UsageError("--in-place rewrites INPUT itself: give it or -o OUTPUT, not both");
    if (!inPlace && !output)
        throw UsageError("an output file is required (-o OUTPUT), or --in-place");
    const std::string& target = arguments.positionals()[0];
    const std::string& document = arguments.positionals()[1];
    checkIsRegularFile(target);

    // The file is checked (its partitions listed, their layout and status) before the
    // document, which may take long to read.
    const auto file = naming(target, "cannot open", [&] { return MXF::MXFFile::open(target); });
    // The plan for empty metadata is thrown away: the call is made for the checks that planning
    // performs, and the real plan follows once the document has been read.
    MXF::planHeaderMetadataUpdate(file, {}, std::nullopt);
    const auto dictionary = commandDictionary(arguments);
    const auto original = originalMetadata(file, dictionary);

    // Built on the same dictionary as the original, so both sides describe their sets and
    // properties alike when they are compared.
    Metadata::PartitionMetadata edited(dictionary);
    naming(document, "cannot read",
           [&] { readXMLDocument(document, edited, arguments.flag("lenient"), false); });
    // Tested before the later steps, which work on the Preface: its labels are read, and its
    // modification date is set.
    if (edited.find(Metadata::Structural::StructuralMetadataKeys::preface()).empty())
        throw FileError(document, "the document holds no Preface set: it is not header metadata");
    // Has to run before the Identification is appended, so that the comparison sees the document
    // as the user edited it, and before any write, so that --strict can still refuse.
    reportEssenceBoundChanges(arguments, document, essenceBoundChanges(*original, edited));
    if (!arguments.flag("keep-identification"))
        naming(document, "cannot read", [&] {
            // Done before the metadata is serialised, so the added set counts towards the size
            // that decides whether the update fits in place.
            MXF::appendModificationIdentification(edited, thisTool(),
                                                  Factories::UID::generateUUID(), now());
        });
    const auto labels = MXF::prefaceLabels(edited);
    const bool labelsEdited = labels != MXF::prefaceLabels(*original);
    // Passing nullopt when the Preface labels are unchanged tells the plan that the partition
    // packs have no new labels to take.
    const auto plan = MXF::planHeaderMetadataUpdate(
        file, MXF::headerMetadataKLV(edited),
        labelsEdited ? std::optional<MXF::PackLabels>(labels) : std::nullopt);

    if (inPlace) {
        // Asked before the target is opened for writing; the promise in the message that the file
        // is unchanged depends on this order.
        if (!plan.fitsInPlace())
            throw FileError(
                target, "cannot update in place: " + Utils::wstringToString(plan.whyNotInPlace()) +
                            "; the file is unchanged, write a new one with -o OUTPUT");
        naming(target, "cannot write", [&] { MXF::updateInPlace(target, file, plan); });
        return 0;
    }
    OutputFile out(*output);
    MXF::writeUpdatedFile(file, plan, out.sink());
    // Must come last: if writing throws, commit is never reached and the incomplete output is not
    // put in place.
    out.commit();
    return 0;
}

} // namespace

// The option names here are the strings runUpdate asks for, so renaming one means changing both
// places. Options with an empty value name are read as flags, and INPUT must stay ahead of
// EDITED.xml because the positionals are taken by index.
const Command updateCommand = {
    "update",
    "Put the header metadata of an edited XML document back into a complete MXF file",
    "Replaces the header metadata of every partition of INPUT that carries it (the header "
    "partition, and any body or footer partition that repeats it) by that of the XML document, "
    "each copy whole, and keeps everything else byte for byte: essence, index table segments, "
    "generic streams, the order of the partitions. Where the new metadata fits in a "
    "partition's old header space it is written there and padded with KLV fill to the old "
    "size; where it does not, that header space grows by whole multiples of the partition's "
    "KAG and what follows moves: every partition pack's offsets, HeaderByteCount and the "
    "random index pack are rewritten. The partition packs keep their status and take the "
    "Preface's OperationalPattern and EssenceContainers when the document changes them. By "
    "default an Identification set (this tool, a new ThisGenerationUID, the modification "
    "date) is appended and the Preface's LastModifiedDate set. Each changed property that "
    "decoding depends on (picture size and layout, sample and edit rates, channel count, bits "
    "per sample, block align, essence container labels, track numbers, durations) is reported "
    "on standard error. With -o the new file appears only once it is complete. --in-place "
    "writes the new header metadata into INPUT itself, flushed to the disk, only when every "
    "copy fits without moving anything; otherwise it refuses and leaves INPUT as it was. An "
    "open or incomplete partition carrying header metadata, a file shorter than its partition "
    "packs say, and a document without a Preface are refused, nothing written.",
    {
        {"output", 'o', "OUTPUT", "the new file to write, - for standard output", false, {}},
        {"in-place", '\0', "", "rewrite INPUT itself (only when nothing has to move)", false, {}},
        {"keep-identification",
         '\0',
         "",
         "write the document exactly: no new Identification set, LastModifiedDate as given",
         false,
         {}},
        {"strict",
         '\0',
         "",
         "refuse edits that contradict the essence instead of warning",
         false,
         {}},
        {"lenient",
         '\0',
         "",
         "read the document leniently: report what strict reading refuses as warnings and read "
         "on, dropping it",
         false,
         {}},
    },
    {{"INPUT", "the MXF file to update (a regular file)"},
     {"EDITED.xml", "the edited XML document, - for standard input"}},
    runUpdate,
};

} // namespace mxfxml
