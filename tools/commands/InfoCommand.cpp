/*
 * Prints what the header metadata of one MXF partition says, as indented text or as one JSON
 * object. runInfo chooses the partition, reads its header metadata if it has some, and gathers the
 * results in an Info before printing starts. TextPrinter and JSONPrinter then walk the same Info
 * from the partition pack through identifications, labels and packages to the set counts, so a new
 * fact has to be added to both. They treat a missing value differently: the text form mostly
 * leaves the line out, while the JSON form keeps the key and writes null.
 */
#include "tools/commands/InfoCommand.h"

#include "Tessel/MXF/MXFFile.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/Utils.h"
#include "tools/DictionaryOption.h"
#include "tools/JSONWriter.h"
#include "tools/MXFInput.h"
#include "tools/commands/InfoReport.h"
#include "tools/commands/InfoSummary.h"
#include "tools/labels/LabelTable.h"

#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace mxfxml {

namespace {

using namespace Tessel;
using MetaMetadata::LabelBytes;

// One number of the partition pack under both of its names. The value is held in 64 bits, so that
// one type fits fields of different widths.
struct Field {
    const char* name;     // in the text form
    const char* jsonName; // in the JSON form
    std::uint64_t value;
};

// The numeric fields of the pack, in pack order.
std::vector<Field> numericFields(const MXF::PartitionPack& pack) {
    // Both printers loop over this list, so a field added here appears in both forms and at the
    // same place.
    return {{"MajorVersion", "major_version", pack.majorVersion},
            {"MinorVersion", "minor_version", pack.minorVersion},
            {"KAGSize", "kag_size", pack.kagSize},
            {"ThisPartition", "this_partition", pack.thisPartition},
            {"PreviousPartition", "previous_partition", pack.previousPartition},
            {"FooterPartition", "footer_partition", pack.footerPartition},
            {"HeaderByteCount", "header_byte_count", pack.headerByteCount},
            {"IndexByteCount", "index_byte_count", pack.indexByteCount},
            {"IndexSID", "index_sid", pack.indexSID},
            {"BodyOffset", "body_offset", pack.bodyOffset},
            {"BodySID", "body_sid", pack.bodySID}};
}

std::string text(const std::wstring& wide) {
    return Utils::wstringToString(wide);
}

// The fraction is not reduced or turned into a decimal: 30000/1001 stays exact, and 50/2 stays
// 50/2.
std::string rationalText(const Rational& rational) {
    return std::to_string(rational.numerator) + "/" + std::to_string(rational.denominator);
}

// An empty optional stays empty, so the JSON form can show a missing rate as null instead of a
// made-up fraction.
std::optional<std::string> rationalText(const std::optional<Rational>& rational) {
    return rational ? std::optional<std::string>(rationalText(*rational)) : std::nullopt;
}

// Holds all that the printers read, so neither of them touches the file. The packages and the
// summary keep their defaults when the partition has no header metadata.
struct Info {
    std::string file;
    MXF::PartitionPack pack;
    PackagesReport packages;
    HeaderMetadataSummary summary;
};

// The text form: one "Name: value" line per fact, indented under what it belongs to.
class TextPrinter {
public:
    explicit TextPrinter(std::ostream& out) : out_(out) {}

    void print(const Info& info) {
        out_ << "File: " << info.file << '\n';
        printPartition(info.pack);
        // The index starts at 0 but the printed number at 1, so the first entry reads
        // "Identification 1:".
        for (std::size_t index = 0; index < info.packages.identifications.size(); ++index)
            printIdentification(index + 1, info.packages.identifications[index]);
        // This pattern and the two label lists after it are those of the header metadata. The pack
        // carries its own pattern and containers, which printPartition shows indented under the
        // partition, so the two can be compared.
        if (info.packages.operationalPattern)
            line(0, "OperationalPattern", labelText(*info.packages.operationalPattern));
        printLabels(0, "EssenceContainers", info.packages.essenceContainers);
        printLabels(0, "DMSchemes", info.packages.dmSchemes);
        for (const auto& package : info.packages.packages)
            printPackage(package);
        printSummary(info.summary);
    }

private:
    void line(int depth, const char* name, const std::string& value) {
        // Each level of depth indents by two spaces, so a line of depth 2 starts after four.
        out_ << std::string(2 * static_cast<std::size_t>(depth), ' ') << name << ": " << value
             << '\n';
    }
    template <typename T>
    void optionalLine(int depth, const char* name, const std::optional<T>& value) {
        // Absent values print nothing. The choice has to be made with if constexpr, because
        // std::to_string doesn't accept a string and the unused branch would otherwise fail to
        // compile.
        if (value) {
            if constexpr (std::is_same_v<T, std::string>)
                line(depth, name, *value);
            else
                line(depth, name, std::to_string(*value));
        }
    }
    // Rational and LabelBytes are not numbers for std::to_string, so they have overloads of their
    // own. For these types the compiler prefers the plain functions to the template.
    void optionalLine(int depth, const char* name, const std::optional<Rational>& value) {
        if (value)
            line(depth, name, rationalText(*value));
    }
    void optionalLine(int depth, const char* name, const std::optional<LabelBytes>& value) {
        if (value)
            line(depth, name, labelText(*value));
    }

    void printLabels(int depth, const char* name, const std::vector<LabelBytes>& labels) {
        // The count is printed even when it is 0, so an empty list still shows as a line. The
        // labels follow one level deeper, without a name.
        line(depth, name, std::to_string(labels.size()));
        for (const auto& label : labels)
            out_ << std::string(2 * static_cast<std::size_t>(depth) + 2, ' ') << labelText(label)
                 << '\n';
    }

    void printPartition(const MXF::PartitionPack& pack) {
        out_ << "Partition: " << text(MXF::partitionKindName(pack.kind)) << ' '
             << text(MXF::partitionStatusName(pack.status)) << '\n';
        for (const auto& field : numericFields(pack))
            line(1, field.name, std::to_string(field.value));
        line(1, "OperationalPattern", labelText(pack.operationalPattern.bytes()));
        // printLabels takes plain label bytes, as the header metadata lists hold them, so the
        // pack's labels are converted first.
        std::vector<LabelBytes> containers;
        for (const auto& label : pack.essenceContainers)
            containers.push_back(label.bytes());
        printLabels(1, "EssenceContainers", containers);
    }

    void printIdentification(std::size_t number, const IdentificationInfo& identification) {
        out_ << "Identification " << number << ":\n";
        optionalLine(1, "Company", identification.company);
        optionalLine(1, "Product", identification.product);
        optionalLine(1, "Version", identification.version);
        optionalLine(1, "ProductVersion", identification.productVersion);
        optionalLine(1, "Date", identification.date);
        optionalLine(1, "ThisGenerationUID", identification.generation);
    }

    void printPackage(const PackageInfo& package) {
        out_ << "Package: " << package.kind << " (" << package.set << ")\n";
        optionalLine(1, "Name", package.name);
        optionalLine(1, "PackageUID", package.packageUID);
        for (const auto& track : package.tracks)
            printTrack(track);
        // A package without a descriptor just ends after its tracks; the JSON form writes null
        // there.
        if (package.descriptor)
            printDescriptor(1, *package.descriptor);
    }

    void printTrack(const TrackInfo& track) {
        out_ << "  Track";
        // Without a TrackID the heading is "Track:" followed by the kind.
        if (track.trackID)
            out_ << ' ' << *track.trackID;
        out_ << ": "
             << (!track.kind.empty()    ? track.kind
                 : track.dataDefinition ? labelHex(*track.dataDefinition)
                                        : std::string("no data definition"))
             << '\n';
        optionalLine(2, "Name", track.name);
        optionalLine(2, "TrackNumber", track.trackNumber);
        optionalLine(2, "EditRate", track.editRate);
        optionalLine(2, "Duration", track.duration);
        if (track.timecode) {
            const auto& timecode = *track.timecode;
            // A start of 90000 frames at a base of 25 reads "01:00:00:00 (90000 frames at 25
            // fps)". When there is no text for the start, "none" takes its place and the frame
            // count and base still show.
            line(2, "StartTimecode",
                 (timecode.start.empty() ? std::string("none") : timecode.start) + " (" +
                     std::to_string(timecode.startFrames) + " frames at " +
                     std::to_string(timecode.roundedBase) + " fps" +
                     (timecode.dropFrame ? ", drop frame)" : ")"));
        }
    }

    void printDescriptor(int depth, const DescriptorInfo& descriptor) {
        line(depth, "Descriptor",
             descriptor.set + (descriptor.kind.empty() ? "" : " (" + descriptor.kind + ")"));
        // The descriptor's own values go one level below its heading. Its parts are printed by the
        // same method at this inner depth, so each nesting level moves two spaces to the right.
        const int inner = depth + 1;
        optionalLine(inner, "LinkedTrackID", descriptor.linkedTrackID);
        optionalLine(inner, "EssenceContainer", descriptor.essenceContainer);
        optionalLine(inner, "Coding", descriptor.coding);
        optionalLine(inner, "SampleRate", descriptor.sampleRate);
        // A size line needs both numbers, so a lone width or height is not shown here. The JSON
        // form writes the two under separate keys and does show it.
        if (descriptor.storedWidth && descriptor.storedHeight)
            line(inner, "StoredSize",
                 std::to_string(*descriptor.storedWidth) + "x" +
                     std::to_string(*descriptor.storedHeight));
        if (descriptor.displayWidth && descriptor.displayHeight)
            line(inner, "DisplaySize",
                 std::to_string(*descriptor.displayWidth) + "x" +
                     std::to_string(*descriptor.displayHeight));
        optionalLine(inner, "AspectRatio", descriptor.aspectRatio);
        optionalLine(inner, "FrameLayout", descriptor.frameLayout);
        optionalLine(inner, "AudioSamplingRate", descriptor.audioSamplingRate);
        optionalLine(inner, "ChannelCount", descriptor.channels);
        optionalLine(inner, "Bits", descriptor.bits);
        for (const auto& part : descriptor.parts)
            printDescriptor(inner, part);
    }

    void printSummary(const HeaderMetadataSummary& summary) {
        out_ << "Sets: " << summary.setsTotal << '\n';
        // The counts per name are indented under the total. The four numbers after them are
        // printed even when they are 0.
        for (const auto& [name, count] : summary.setsByName)
            line(1, name.c_str(), std::to_string(count));
        out_ << "DarkParsedGroups: " << summary.darkParsedGroups << '\n'
             << "DarkMetadataSets: " << summary.darkSets << '\n'
             << "MisplacedElements: " << summary.misplacedElements << '\n'
             << "UnknownElements: " << summary.unknownElements << '\n';
    }

    // Only a reference is held, so the stream has to outlive the printer.
    std::ostream& out_;
};

// The JSON form, documented in docs/info.md: every key always present, null when the
// file lacks the value.
class JSONPrinter {
public:
    std::string print(const Info& info) {
        // Everything is added to json_, which is not reset between calls, so each report needs a
        // printer of its own; runInfo makes a temporary one. Each key has to be followed by
        // exactly one value, object or array, and the helpers below are called right after their
        // key for that reason.
        json_.beginObject();
        json_.key("file").value(info.file);
        printPartition(info.pack);
        json_.key("identifications").beginArray();
        for (const auto& identification : info.packages.identifications)
            printIdentification(identification);
        json_.endArray();
        // The same key also stands inside "partition". There it holds the pack's pattern, here the
        // one from the header metadata.
        json_.key("operational_pattern");
        label(info.packages.operationalPattern);
        json_.key("essence_containers");
        labels(info.packages.essenceContainers);
        json_.key("dm_schemes");
        labels(info.packages.dmSchemes);
        json_.key("packages").beginArray();
        for (const auto& package : info.packages.packages)
            printPackage(package);
        json_.endArray();
        printSummary(info.summary);
        json_.endObject();
        return json_.text() + "\n";
    }

private:
    void label(const std::optional<LabelBytes>& bytes) {
        // Writes exactly one value in each case, as the caller has already written the key. A
        // missing label is null, while a label that has no known name is an object with its
        // hexadecimal form and a null name.
        if (!bytes) {
            json_.null();
            return;
        }
        const auto name = findLabelName(*bytes);
        json_.beginObject().key("label").value(labelHex(*bytes)).key("name");
        if (name)
            json_.value(name->name);
        else
            json_.null();
        json_.endObject();
    }

    void labels(const std::vector<LabelBytes>& all) {
        // No labels give an empty array, not null, so a reader can loop over it without a test.
        json_.beginArray();
        for (const auto& bytes : all)
            label(bytes);
        json_.endArray();
    }

    void printPartition(const MXF::PartitionPack& pack) {
        json_.key("partition").beginObject();
        json_.key("kind").value(text(MXF::partitionKindName(pack.kind)));
        json_.key("status").value(text(MXF::partitionStatusName(pack.status)));
        // Uses the JSON names of the list that the text form prints under its other names.
        for (const auto& field : numericFields(pack))
            json_.key(field.jsonName).value(field.value);
        json_.key("operational_pattern");
        label(pack.operationalPattern.bytes());
        json_.key("essence_containers").beginArray();
        for (const auto& container : pack.essenceContainers)
            label(container.bytes());
        // Closes the array first and then the "partition" object, in the reverse order of opening.
        json_.endArray().endObject();
    }

    void printIdentification(const IdentificationInfo& identification) {
        json_.beginObject();
        // The optionals are passed on without a test, unlike in the text form, so that the keys
        // are there for each identification.
        json_.key("company").value(identification.company);
        json_.key("product").value(identification.product);
        json_.key("version").value(identification.version);
        json_.key("product_version").value(identification.productVersion);
        json_.key("date").value(identification.date);
        json_.key("this_generation_uid").value(identification.generation);
        json_.endObject();
    }

    void printPackage(const PackageInfo& package) {
        json_.beginObject();
        json_.key("kind").value(package.kind);
        json_.key("set").value(package.set);
        json_.key("name").value(package.name);
        json_.key("package_uid").value(package.packageUID);
        json_.key("tracks").beginArray();
        for (const auto& track : package.tracks)
            printTrack(track);
        json_.endArray();
        json_.key("descriptor");
        // The key is already written, so the else branch is needed to give it a value.
        if (package.descriptor)
            printDescriptor(*package.descriptor);
        else
            json_.null();
        json_.endObject();
    }

    void printTrack(const TrackInfo& track) {
        json_.beginObject();
        json_.key("track_id").value(track.trackID);
        json_.key("track_number").value(track.trackNumber);
        json_.key("name").value(track.name);
        json_.key("kind");
        // The kind is a plain string, not an optional, so an empty one is turned into null by
        // hand. The text form shows the data definition in its place; here that has its own key.
        if (track.kind.empty())
            json_.null();
        else
            json_.value(track.kind);
        json_.key("data_definition");
        label(track.dataDefinition);
        json_.key("edit_rate").value(rationalText(track.editRate));
        json_.key("duration").value(track.duration);
        json_.key("timecode");
        if (track.timecode) {
            const auto& timecode = *track.timecode;
            json_.beginObject();
            json_.key("start");
            // Only the text of the start can be null within a timecode; the frame count, base and
            // drop-frame flag are written in each case.
            if (timecode.start.empty())
                json_.null();
            else
                json_.value(timecode.start);
            json_.key("start_frames").value(timecode.startFrames);
            // The braces widen the number to the 64-bit type and would refuse to compile if a
            // value could be cut short.
            json_.key("rounded_base").value(std::uint64_t{timecode.roundedBase});
            json_.key("drop_frame").boolean(timecode.dropFrame);
            json_.endObject();
        } else {
            json_.null();
        }
        json_.endObject();
    }

    void printDescriptor(const DescriptorInfo& descriptor) {
        json_.beginObject();
        json_.key("set").value(descriptor.set);
        json_.key("kind");
        if (descriptor.kind.empty())
            json_.null();
        else
            json_.value(descriptor.kind);
        json_.key("linked_track_id").value(descriptor.linkedTrackID);
        json_.key("essence_container");
        label(descriptor.essenceContainer);
        json_.key("coding");
        label(descriptor.coding);
        json_.key("sample_rate").value(rationalText(descriptor.sampleRate));
        // Width and height are separate keys, so one can hold a number while the other is null.
        json_.key("stored_width").value(descriptor.storedWidth);
        json_.key("stored_height").value(descriptor.storedHeight);
        json_.key("display_width").value(descriptor.displayWidth);
        json_.key("display_height").value(descriptor.displayHeight);
        json_.key("aspect_ratio").value(rationalText(descriptor.aspectRatio));
        json_.key("frame_layout").value(descriptor.frameLayout);
        json_.key("audio_sampling_rate").value(rationalText(descriptor.audioSamplingRate));
        json_.key("channels").value(descriptor.channels);
        json_.key("bits").value(descriptor.bits);
        json_.key("parts").beginArray();
        // Each part is written as a full descriptor object with the same keys. One without parts
        // gets an empty array, which is where the recursion ends.
        for (const auto& part : descriptor.parts)
            printDescriptor(part);
        json_.endArray();
        json_.endObject();
    }

    void printSummary(const HeaderMetadataSummary& summary) {
        json_.key("sets_total").value(std::uint64_t{summary.setsTotal});
        json_.key("sets_by_name").beginObject();
        // The set names are the keys of this object, so they vary from file to file, unlike the
        // fixed keys around it.
        for (const auto& [name, count] : summary.setsByName)
            json_.key(name).value(std::uint64_t{count});
        json_.endObject();
        json_.key("dark_parsed_groups").value(std::uint64_t{summary.darkParsedGroups});
        json_.key("dark_sets").value(std::uint64_t{summary.darkSets});
        json_.key("misplaced_elements").value(std::uint64_t{summary.misplacedElements});
        json_.key("unknown_elements").value(std::uint64_t{summary.unknownElements});
    }

    JSONWriter json_;
};

int runInfo(const Arguments& arguments) {
    // The partition choice and the dictionary options are dealt with before the input is opened,
    // so a failure there comes before the file is touched.
    const auto choice = partitionChoiceOf(arguments);
    auto dictionary = commandDictionary(arguments);
    const auto file = openMXFInput(arguments.input());
    Info info{arguments.input(), file.choosePartition(choice), {}, {}};
    // A HeaderByteCount of 0 means that the partition holds no header metadata, so there is
    // nothing to read. The pack is still printed, with empty lists for the packages and labels.
    if (info.pack.headerByteCount > 0) {
        const auto partition =
            MXF::readHeaderMetadataOfPartition(file, info.pack, std::move(dictionary));
        // Both calls work on the same parsed partition. Their results are stored in info, which is
        // what remains after the partition goes out of scope at the end of this block.
        info.summary = summarize(*partition);
        info.packages = describePackages(*partition);
    }
    if (arguments.flag("json")) {
        std::cout << JSONPrinter().print(info) << std::flush;
    } else {
        // The text is built in memory first, as the JSON form is, so a failure while printing
        // leaves no half-written report on standard output.
        std::ostringstream out;
        TextPrinter(out).print(info);
        std::cout << out.str() << std::flush;
    }
    // Failures are not caught in this function; they leave it as exceptions, so a return means
    // that the report was composed.
    return 0;
}

} // namespace

// The "json" name has to match the one runInfo asks for with flag(), and partitionOption()
// declares the option that partitionChoiceOf reads. The single positional is what runInfo opens
// through arguments.input().
const Command infoCommand = {
    "info",
    "Print what a file's header metadata says: packages, tracks, timecodes, essence",
    "Reads the chosen partition of an MXF file and prints the file name; the partition "
    "pack's fields with its operational pattern and essence containers named; each "
    "Identification (company, product, version, date); the operational pattern, essence "
    "containers and descriptive metadata schemes of the Preface; per package its kind, "
    "name and PackageUID, its tracks (kind from the data definition, TrackID, name, edit "
    "rate, duration in edit units, start timecode as HH:MM:SS:FF, or HH:MM:SS;FF for drop "
    "frame) and its descriptor (essence kind, coding, picture size and aspect ratio, frame "
    "layout, sample rates, channels, bits); then the number of header metadata sets in all "
    "(every KLV but the primer pack and fill items), the count per set name, and the "
    "numbers of dark parsed groups, dark sets, and misplaced and unknown elements. Labels "
    "are named from the SMPTE Labels Register; unknown ones stay hexadecimal. --json "
    "prints the same as one JSON object (docs/info.md describes its keys).",
    {
        {"json", '\0', "", "print one JSON object instead of text", false, {}},
        partitionOption(),
    },
    {{"INPUT", "the MXF file, - for standard input"}},
    runInfo,
};

} // namespace mxfxml
