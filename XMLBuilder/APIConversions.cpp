// Reading and writing partitions: MXF and XML in, XML, header-only MXF and KLV out,
// each through the converter's and the core library's own entry points.

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/DataIO/SinkStreamBuffer.h"
#include "Tessel/MXF/HeaderMetadataUpdate.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/HeaderOnlyFileWriter.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/MXF/PrefaceLabels.h"
#include "Tessel/MXF/ReplacingFile.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/API.h"
#include "XMLBuilder/APIFailure.h"
#include "XMLBuilder/Partition2XMLText.h"
#include "XMLBuilder/ReaderOptions.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/EncodingType.h"

#include <cstdint>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace Tessel::API {

namespace {

const char* const bytesName = "<bytes>";
const char* const streamName = "<stream>";

MXF::DictionaryPointer dictionaryOf(const DictionaryPointer& chosen) {
    return chosen ? chosen : defaultDictionary();
}

std::vector<std::uint8_t> wholeStream(std::istream& stream) {
    // Reads from the stream's current position to its end without skipping white space. The extra
    // parentheses around the first argument keep the line from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                    std::istreambuf_iterator<char>());
    if (stream.bad())
        throw Error("cannot read the stream", fileCalled(streamName));
    return bytes;
}

Partition partitionOf(MXF::ReadPartition read) {
    return Partition(std::move(read.metadata), std::move(read.partitionPack));
}

Partition readMXFBytes(ByteView bytes, const MXFReadOptions& options, const char* name) {
    // The dictionary is chosen inside the lambda, so a failure to load the default one is also
    // reported at `name`.
    return atXMLPlace(fileCalled(name), [&] {
        return partitionOf(MXF::readPartitionMetadataFromBuffer(
            bytes.data, bytes.size, options.partition, dictionaryOf(options.dictionary)));
    });
}

Place placeOf(const XML2Partition::ReaderIssue& issue) {
    Place place = fileCalled(Utils::wstringToString(issue.document));
    // A line of 0 means the reader knows no position: line and column both stay unset rather than
    // showing a false 0.
    if (issue.line > 0) {
        place.line = issue.line;
        place.column = issue.column;
    }
    return place;
}

XMLUtils::EncodingType encodingOf(Encoding encoding) {
    return encoding == Encoding::UTF16 ? XMLUtils::EncodingType::UTF16
                                       : XMLUtils::EncodingType::UTF8;
}

// Shared by the text, stream and file writers. The Errors it throws have an empty place, which the
// caller's atXMLPlace completes with what it knows, such as "<stream>" or the path.
void writeDocument(const Partition& partition, std::ostream& stream,
                   const XMLWriteOptions& options) {
    const Metadata::PartitionMetadata& metadata = partition.model();
    const Metadata::MetadataSet* start = nullptr;
    if (options.start) {
        start = metadata.findByInstanceUID(Types::UUID(options.start->bytes));
        // A start set that was asked for but not found must stop here: a null `start` passed on
        // would look the same as none asked for.
        if (!start)
            throw Error("no set of the partition has the InstanceUID " + options.start->toString(),
                        {});
    }
    if (!XMLBuilder::partition2XMLStream(&metadata, start, options.references == References::Nested,
                                         options.structuralOnly, encodingOf(options.encoding),
                                         options.indent, stream))
        throw Error("the header metadata has no Preface set", {});
    // Written in the document's encoding, because a one-byte newline after UTF-16 text would leave
    // half a code unit at the end.
    XMLUtils::writeLineEnd(stream, encodingOf(options.encoding));
}

XML2Partition::ReaderOptions readerOptions(const XMLReadOptions& options) {
    XML2Partition::ReaderOptions reader;
    reader.strict = options.strictness == Strictness::Strict;
    reader.keepInstanceUIDs = options.instanceUIDs == InstanceUIDs::Keep;
    if (options.onWarning) {
        // Captures `options` by reference, so the returned reader options must not outlive it.
        // readDocument uses them only while its own argument is alive.
        reader.warning = [&options](const XML2Partition::ReaderIssue& issue) {
            options.onWarning(Warning{Utils::wstringToString(issue.what), placeOf(issue)});
        };
    }
    return reader;
}

// Reads into a new partition with `read(partition, readerOptions)`; a refusal of the
// document becomes Error at the place the reader names.
template <typename Read>
Partition readDocument(const XMLReadOptions& options, const Place& place, Read&& read) {
    Partition partition(dictionaryOf(options.dictionary).shared());
    const XML2Partition::ReaderOptions reader = readerOptions(options);
    try {
        // Fills the local partition directly. If the read throws, that partition is destroyed with
        // the stack frame and the caller never sees a half-read one.
        atXMLPlace(place, [&] { read(partition.model(), reader); });
    } catch (const XML2Partition::DocumentError& error) {
        // DocumentError has to come through atXMLPlace unconverted to get here. Being outside it,
        // the new Error keeps the place of the issue as it is, and nothing from `place` is merged
        // in.
        throw Error(Utils::wstringToString(error.issue().what), placeOf(error.issue()));
    }
    return partition;
}

Partition readXMLBytes(ByteView document, const XMLReadOptions& options, const char* name) {
    return readDocument(
        options, fileCalled(name),
        [&](Metadata::PartitionMetadata& partition, const XML2Partition::ReaderOptions& reader) {
            XML2Partition::readPartitionMetadataFromBuffer(
                document.data, document.size, Utils::stringToWstring(name), partition, reader);
        });
}

// How the file's partitions take `partition`'s header metadata: the pack labels
// replaced only when they differ from those of the file's own Preface (that of its
// first partition carrying header metadata).
MXF::HeaderMetadataUpdatePlan updatePlan(const MXF::MXFFile& file, Partition& partition) {
    const MXF::PackLabels labels = MXF::prefaceLabels(partition.model());
    // Stays empty when the labels agree or when no partition carries header metadata; the plan
    // then gets no replacement labels.
    std::optional<MXF::PackLabels> newLabels;
    for (const MXF::PartitionPack& pack : file.partitions()) {
        if (pack.headerByteCount > 0) {
            // Read with the dictionary of `partition`, so that both sets of labels come from
            // metadata understood through the same definitions.
            const auto original =
                MXF::readHeaderMetadataOfPartition(file, pack, partition.dictionary());
            if (MXF::prefaceLabels(*original) != labels)
                newLabels = labels;
            // Later header metadata is not compared: with header byte counts of 0, 16384 and
            // 16384, the second partition is read and the third is not.
            break;
        }
    }
    return MXF::planHeaderMetadataUpdate(file, MXF::headerMetadataKLV(partition.model()),
                                         newLabels);
}

template <typename Write>
void writeReplacing(const std::string& path, Write&& write) {
    // commit() is reached only if `write` returns, so every failure inside `write` has to leave it
    // as an exception. An Error that already names a file keeps that name; otherwise `path` is
    // filled in.
    atXMLPlace(fileCalled(path), [&] {
        MXF::ReplacingFile file(path);
        write(file);
        file.commit();
    });
}

} // namespace

MXF::PartitionChoice partitionChoice(std::string_view text) {
    return atXMLPlace({}, [&] { return MXF::PartitionChoice::parse(text); });
}

Partition readMXFFile(const std::string& path, const MXFReadOptions& options) {
    return atXMLPlace(fileCalled(path), [&] {
        return partitionOf(MXF::readPartitionMetadataFromFile(path, options.partition,
                                                              dictionaryOf(options.dictionary)));
    });
}

Partition readMXF(ByteView bytes, const MXFReadOptions& options) {
    return readMXFBytes(bytes, options, bytesName);
}

Partition readMXF(std::istream& stream, const MXFReadOptions& options) {
    // The vector from wholeStream is a temporary that lives until the end of this return
    // statement, so the view of it stays valid throughout the read.
    return readMXFBytes(wholeStream(stream), options, streamName);
}

std::string toXML(const Partition& partition, const XMLWriteOptions& options) {
    std::ostringstream text;
    atXMLPlace({}, [&] { writeDocument(partition, text, options); });
    return std::move(text).str();
}

void writeXML(const Partition& partition, std::ostream& stream, const XMLWriteOptions& options) {
    atXMLPlace(fileCalled(streamName), [&] { writeDocument(partition, stream, options); });
    // An ostream by default records a failed write in its state instead of throwing, so
    // writeDocument can return normally after one.
    if (!stream)
        throw Error("cannot write the stream", fileCalled(streamName));
}

void writeXMLFile(const Partition& partition, const std::string& path,
                  const XMLWriteOptions& options) {
    // Written to the file as the partition is walked, not built in memory first.
    writeReplacing(path, [&](DataIO::DataSink& sink) {
        // Declared before the stream that points to it, so that it is destroyed after it.
        DataIO::SinkStreamBuffer buffer(sink);
        std::ostream stream(&buffer);
        try {
            writeDocument(partition, stream, options);
            // Pushes the last buffered bytes to the sink while a failure can still be noticed,
            // before writeReplacing commits the file.
            stream.flush();
        } catch (...) {
            // With no write failure recorded, the exception comes from the conversion itself, for
            // example an unknown start set, and goes on unchanged.
            if (buffer.failure().empty())
                throw;
        }
        // A failed write surfaces as a failed stream; its own reason says more.
        if (!buffer.failure().empty())
            throw Error("cannot write: " + buffer.failure(), {});
    });
}

Partition readXMLFile(const std::string& path, const XMLReadOptions& options) {
    return readDocument(
        options, fileCalled(path),
        [&](Metadata::PartitionMetadata& partition, const XML2Partition::ReaderOptions& reader) {
            XML2Partition::readPartitionMetadataFromFile(path, partition, reader);
        });
}

Partition readXML(ByteView document, const XMLReadOptions& options) {
    return readXMLBytes(document, options, bytesName);
}

Partition readXML(std::istream& stream, const XMLReadOptions& options) {
    return readXMLBytes(wholeStream(stream), options, streamName);
}

void writeHeaderOnlyFile(Partition& partition, const std::string& path) {
    atXMLPlace(fileCalled(path), [&] { MXF::writeHeaderOnlyFile(path, partition.model()); });
}

Bytes headerOnlyFile(Partition& partition) {
    return atXMLPlace({}, [&] {
        // The size of the file is not known beforehand, so the sink starts at 0 bytes and grows.
        DataIO::Memory::MemoryDataSink sink(0, DataIO::Memory::MemoryDataSink::Growth::Grow);
        MXF::writeHeaderOnlyFile(sink, partition.model());
        return sink.release();
    });
}

void writeHeaderMetadataKLVFile(Partition& partition, const std::string& path) {
    writeReplacing(path, [&](DataIO::DataSink& sink) {
        MXF::writeHeaderMetadataKLV(sink, partition.model());
    });
}

void updateMXFFile(Partition& partition, const std::string& input, const std::string& output) {
    const MXF::MXFFile file =
        atXMLPlace(fileCalled(input), [&] { return MXF::MXFFile::open(input); });
    // Opening the input and planning both come before the output is touched, so an unreadable
    // input or a failed plan leaves the output alone.
    const auto plan = atXMLPlace(fileCalled(input), [&] { return updatePlan(file, partition); });
    writeReplacing(output, [&](DataIO::DataSink& sink) {
        // The inner place wins over the one writeReplacing adds: with input a.mxf and output
        // b.mxf, a failure in writeUpdatedFile names a.mxf, and one in creating or committing the
        // output names b.mxf.
        atXMLPlace(fileCalled(input), [&] { MXF::writeUpdatedFile(file, plan, sink); });
    });
}

void updateMXFFileInPlace(Partition& partition, const std::string& path) {
    const Place place = fileCalled(path);
    const MXF::MXFFile file = atXMLPlace(place, [&] { return MXF::MXFFile::open(path); });
    const auto plan = atXMLPlace(place, [&] { return updatePlan(file, partition); });
    // Has to be asked before updateInPlace starts, since the message promises that the file is
    // unchanged.
    if (!plan.fitsInPlace())
        throw Error("cannot update in place: " + Utils::wstringToString(plan.whyNotInPlace()) +
                        "; the file is unchanged",
                    place);
    atXMLPlace(place, [&] { MXF::updateInPlace(path, file, plan); });
}

Bytes headerMetadataKLV(Partition& partition) {
    return atXMLPlace({}, [&] { return MXF::headerMetadataKLV(partition.model()); });
}

} // namespace Tessel::API
