// The owned partition and the dictionaries partitions are read over.

#include "Tessel/MXF/StandardDictionary.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/API.h"
#include "XMLBuilder/APIFailure.h"

#include <string>
#include <vector>

namespace Tessel::API {

namespace {

// The key of the sets the dictionary names `kind`; throws Error when it names none.
KLV::Key keyOfKind(const MetaMetadata::Dictionary& dictionary, std::string_view kind) {
    // The lookup runs under an empty place because no file or set is involved yet. A dictionary
    // without this name gives a false entry, not a failure, so it is tested separately below.
    const auto entry = atPlace(
        {}, [&] { return dictionary.findMetaMetadataSetByTagName(Utils::stringToWstring(kind)); });
    if (!entry)
        throw Error("the dictionary has no set named '" + std::string(kind) + "'", {});
    return entry->key();
}

// Makes one handle per set, in the order of `sets`. A handle refers to the set itself and copies
// no metadata. The pointers must not be null, as each is dereferenced without a test.
template <typename Handle>
std::vector<Handle> handles(const std::vector<Metadata::MetadataSet*>& sets) {
    std::vector<Handle> result;
    result.reserve(sets.size());
    for (Metadata::MetadataSet* set : sets)
        result.emplace_back(*set);
    return result;
}

// Goes through the partition in its own iteration order. The iterator yields a pointer to a set,
// hence the double dereference.
template <typename Handle>
std::vector<Handle> everySet(const Metadata::PartitionMetadata& partition) {
    std::vector<Handle> result;
    result.reserve(partition.size());
    for (auto it = partition.begin(); it != partition.end(); ++it)
        result.emplace_back(**it);
    return result;
}

// An empty list gives no value; when there are several sets, those after the first are ignored.
template <typename Handle>
std::optional<Handle> firstOf(const std::vector<Metadata::MetadataSet*>& sets) {
    if (sets.empty())
        return std::nullopt;
    return Handle(*sets.front());
}

} // namespace

DictionaryPointer defaultDictionary() {
    return atPlace({}, [] { return MXF::standardDictionary().shared(); });
}

// Loads the files into a dictionary from createDefault, not into the standard one that
// defaultDictionary hands out, because loadFile changes the dictionary it is called on. The files
// are loaded in list order, and each load has its own file as the place of a failure. An empty
// list gives the default dictionary alone.
DictionaryPointer dictionaryWithFiles(const std::vector<std::string>& files) {
    auto dictionary = atPlace({}, [] { return MetaMetadata::Dictionary::createDefault(); });
    for (const std::string& file : files)
        atPlace(fileCalled(file), [&] { dictionary->loadFile(file); });
    return dictionary.shared();
}

// A null dictionary stands for the default one. The choice is made inside the guarded call, so a
// failure to get the default dictionary is handled like a failure to build the metadata.
Partition::Partition(DictionaryPointer dictionary)
    : metadata_(atPlace({}, [&] {
          return std::make_unique<Metadata::PartitionMetadata>(dictionary ? std::move(dictionary)
                                                                          : defaultDictionary());
      })) {
}

// Takes over the metadata, which must not be null; the pack may be absent. The test reads the
// member, since the parameter is already empty after the move.
Partition::Partition(std::unique_ptr<Metadata::PartitionMetadata> metadata,
                     std::optional<MXF::PartitionPack> pack)
    : metadata_(std::move(metadata)), pack_(std::move(pack)) {
    if (!metadata_)
        throw Error("a partition needs its header metadata", {});
}

// The moves and the destructor are defined here, where PartitionMetadata is a complete type, as
// destroying the owned metadata needs that. A moved-from partition holds no metadata, so it may
// only be assigned to or destroyed.
Partition::Partition(Partition&&) noexcept = default;
Partition& Partition::operator=(Partition&&) noexcept = default;
Partition::~Partition() = default;

// The kind becomes a key before the search. A kind the dictionary does not know therefore throws,
// while a known kind with no sets in this partition gives an empty vector.
std::vector<ConstSet> Partition::sets(std::string_view kind) const {
    return handles<ConstSet>(
        metadata_->find(keyOfKind(*metadata_->partitionDictionary().dictionary(), kind)));
}

std::vector<Set> Partition::sets(std::string_view kind) {
    return handles<Set>(
        metadata_->find(keyOfKind(*metadata_->partitionDictionary().dictionary(), kind)));
}

std::vector<ConstSet> Partition::sets() const {
    return everySet<ConstSet>(*metadata_);
}

std::vector<Set> Partition::sets() {
    return everySet<Set>(*metadata_);
}

std::optional<ConstSet> Partition::preface() const {
    return firstOf<ConstSet>(
        metadata_->find(Metadata::Structural::StructuralMetadataKeys::preface()));
}

std::optional<Set> Partition::preface() {
    return firstOf<Set>(metadata_->find(Metadata::Structural::StructuralMetadataKeys::preface()));
}

// An identifier that no set has is an ordinary outcome here and gives no value instead of an
// Error.
std::optional<ConstSet> Partition::find(const UUID& uid) const {
    const Metadata::MetadataSet* set = metadata_->findByInstanceUID(Types::UUID(uid.bytes));
    return set ? std::optional<ConstSet>(ConstSet(*set)) : std::nullopt;
}

std::optional<Set> Partition::find(const UUID& uid) {
    Metadata::MetadataSet* set = metadata_->findByInstanceUID(Types::UUID(uid.bytes));
    return set ? std::optional<Set>(Set(*set)) : std::nullopt;
}

// The kind is resolved first, so an unknown name throws before the partition is touched. The
// handle returned refers to the set inside the partition.
Set Partition::create(std::string_view kind) {
    const KLV::Key key = keyOfKind(*metadata_->partitionDictionary().dictionary(), kind);
    return Set(*atPlace({}, [&] { return metadata_->createMetadataSet(key); }));
}

std::size_t Partition::size() const noexcept {
    return metadata_->size();
}

DictionaryPointer Partition::dictionary() const {
    return metadata_->partitionDictionary().dictionary().shared();
}

} // namespace Tessel::API
