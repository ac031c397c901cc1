/*
 * Works out how new header metadata fits into an existing MXF file, without writing anything.
 * planHeaderMetadataUpdate checks the partition chain and the status of the packs, then measures
 * each old head with oldHead, gives it its labels and sizes it with sizeNewHead. Offsets come
 * last, because OffsetMap needs the growth of all heads before it can move any of them. Positions
 * such as fileOffset and oldEnd serve to measure the old file, while the stored numbers,
 * thisPartition and byteOffset, are the ones that get moved.
 */
#include "Tessel/MXF/HeaderMetadataUpdatePlan.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MXF/KLVFill.h"
#include "Tessel/MXF/PackKeys.h"

#include <algorithm>
#include <sstream>

namespace Tessel::MXF {

namespace {

// Growing a head by more than this for one KAG step is refused: a KAG that large is
// a damaged pack rather than a layout to keep.
constexpr std::uint64_t maximumGrowthStep = 16 << 20;

std::wstring partitionName(const PartitionPack& pack) {
    std::wostringstream name;
    name << L"the " << partitionKindName(pack.kind) << L" partition at offset "
         << pack.thisPartition;
    return name.str();
}

// A partition without header metadata passes whatever its status, as there is nothing in it to
// replace.
void checkStatus(const PartitionPack& pack) {
    if (pack.headerByteCount > 0 && !(pack.status.closed && pack.status.complete))
        TESSEL_THROW(Exceptions::InvalidFormat,
                     partitionName(pack)
                         << L" is " << partitionStatusName(pack.status)
                         << L": its header metadata is not final, so it cannot be replaced safely");
}

// The first pack has no predecessor to compare with. A partition left out of the list would
// otherwise be copied as plain content and keep its old offsets.
void checkChain(const std::vector<PartitionPack>& packs) {
    for (std::size_t index = 1; index < packs.size(); ++index)
        if (packs[index].previousPartition != packs[index - 1].thisPartition)
            TESSEL_THROW(
                Exceptions::InvalidFormat,
                L"the partition at offset "
                    << packs[index].thisPartition << L" says PreviousPartition is "
                    << packs[index].previousPartition << L", the partition before it starts at "
                    << packs[index - 1].thisPartition << L" (a partition the file does not list?)");
}

// The end of the fill items that follow `offset`, before `limit`.
std::uint64_t endOfFill(const MXFFile& file, std::uint64_t offset, std::uint64_t limit) {
    // The last fill item may reach past `limit`, so the result can exceed it; oldHead checks for
    // that.
    while (offset < limit) {
        const auto klv = file.readKLVHeader(offset);
        if (!isFillKey(klv.key))
            break;
        offset += klv.totalSize();
    }
    return offset;
}

std::wstring limitName(const std::optional<PartitionPack>& next) {
    return next ? L"the partition at offset " + std::to_wstring(next->thisPartition)
                : std::wstring(L"the end of the file");
}

// The old extent of the head of `pack`, whose partition ends at `limit` (the next
// pack, the random index pack or the end of the file).
PartitionHead oldHead(const MXFFile& file, const PartitionPack& pack, std::uint64_t limit,
                      const std::optional<PartitionPack>& next) {
    PartitionHead head;
    head.oldPack = pack;
    if (pack.endOffset() > limit)
        TESSEL_THROW(Exceptions::InvalidFormat, partitionName(pack)
                                                    << L": its pack runs past " << limitName(next));
    // With header metadata the gap ends where the metadata starts; without it, at the first item
    // that is not fill.
    const auto contentOffset = pack.headerByteCount > 0 ? file.locateHeaderMetadata(pack).fileOffset
                                                        : endOfFill(file, pack.endOffset(), limit);
    head.oldGap = contentOffset - pack.endOffset();
    // The first test keeps the unsigned `limit - contentOffset` from wrapping around. With a limit
    // of 1000 and content at 900, up to 100 bytes of metadata pass.
    if (contentOffset > limit || pack.headerByteCount > limit - contentOffset)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     partitionName(pack) << L": its header metadata (" << pack.headerByteCount
                                         << L" bytes from offset " << contentOffset
                                         << L") runs past " << limitName(next));
    head.oldEnd = contentOffset + pack.headerByteCount;
    // The subtraction cannot wrap, as the check above put oldEnd at or before `limit`. Index table
    // segments are measured here but stay outside the head, so they are copied and not rewritten.
    if (pack.indexByteCount > limit - head.oldEnd)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     partitionName(pack) << L": its index table segments (" << pack.indexByteCount
                                         << L" bytes from offset " << head.oldEnd << L") run past "
                                         << limitName(next));
    return head;
}

// Sizes the new head for `metadataSize` bytes of header metadata (when it carries any).
void sizeNewHead(PartitionHead& head, std::uint64_t metadataSize) {
    const auto& pack = head.oldPack;
    const auto newPackSize = partitionPackSize(head.newPack);
    // Signed, because the new label list can be shorter than the old one: at 16 bytes a label,
    // going from one essence container to three gives 32, and from three to one gives -32.
    const auto packGrowth =
        static_cast<std::int64_t>(newPackSize) - static_cast<std::int64_t>(pack.packSize);
    if (!head.carriesHeaderMetadata()) {
        head.newGap = head.oldGap;
        head.newSize = head.oldSize();
        // With an unchanged pack size the head keeps its extent and its gap. Otherwise the fill
        // takes what the pack leaves: if the head stays at 512 bytes and the pack goes from 136 to
        // 152, the gap becomes 360.
        if (packGrowth != 0) {
            head.newSize = paddedRegionSize(newPackSize, head.oldSize(), pack.kagSize);
            head.newGap = head.newSize - newPackSize;
        }
    } else {
        // Growth of the pack is taken out of the gap first, so that the metadata can stay where it
        // was: a gap of 376 and a growth of 16 ask for a fill of 360. The request turns negative
        // when the pack grows by more than the gap.
        head.newGap = packGrowth == 0
                          ? head.oldGap
                          : alignedFillSize(static_cast<std::int64_t>(head.oldGap) - packGrowth,
                                            pack.kagSize);
        head.newSize = paddedRegionSize(newPackSize + head.newGap + metadataSize, head.oldSize(),
                                        pack.kagSize);
        // The header space is all that the pack and the gap leave, closing fill included: 16384 -
        // 136 - 376 gives 15872.
        head.newPack.headerByteCount = head.newSize - newPackSize - head.newGap;
    }
    // The KAG itself is compared, not the growth. One of exactly 16 MiB passes, and a larger one
    // is accepted as long as the head keeps its size.
    if (head.newSize != head.oldSize() && pack.kagSize > maximumGrowthStep)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     partitionName(pack) << L" has a KAG of " << pack.kagSize
                                         << L" bytes, its head cannot grow by whole KAGs");
}

// New partition offsets: an offset moves by the growth of every head that starts
// before it. Heads are in file order, so a binary search finds them.
class OffsetMap {
public:
    explicit OffsetMap(const std::vector<PartitionHead>& heads) {
        // growthBefore_[i] is the summed growth of the first i heads. It has one entry more than
        // starts_, so an offset behind the last head still finds its sum.
        starts_.reserve(heads.size());
        growthBefore_.reserve(heads.size() + 1);
        growthBefore_.push_back(0);
        for (const auto& head : heads) {
            starts_.push_back(head.oldPack.thisPartition);
            growthBefore_.push_back(growthBefore_.back() + head.newSize - head.oldSize());
        }
    }

    std::uint64_t operator()(std::uint64_t oldOffset) const {
        // lower_bound stops at the first start not below the offset, so a partition is not moved
        // by its own growth. With heads at 0 and 1000 growing by 512 and 0, the sums are 0, 512,
        // 512: offset 0 stays 0 and 1000 becomes 1512.
        const auto before = std::lower_bound(starts_.begin(), starts_.end(), oldOffset);
        return oldOffset + growthBefore_[static_cast<std::size_t>(before - starts_.begin())];
    }

    std::uint64_t totalGrowth() const { return growthBefore_.back(); }

private:
    std::vector<std::uint64_t> starts_;
    std::vector<std::uint64_t> growthBefore_;
};

} // namespace

// updateInPlace refuses a plan that fails this test, and writeUpdatedFile uses it to choose
// between copying the old random index pack and writing a new one.
bool HeaderMetadataUpdatePlan::fitsInPlace() const noexcept {
    for (const auto& head : heads)
        if (head.newSize != head.oldSize())
            return false;
    return true;
}

std::wstring HeaderMetadataUpdatePlan::whyNotInPlace() const {
    for (const auto& head : heads) {
        if (head.newSize == head.oldSize())
            continue;
        std::wostringstream why;
        if (head.carriesHeaderMetadata())
            why << L"the new header metadata needs " << headerMetadata.size() << L" bytes, "
                << partitionName(head.oldPack) << L" has room for "
                << head.oldSize() - head.oldPack.packSize - head.oldGap;
        else
            why << L"the pack of " << partitionName(head.oldPack)
                << L" grows and the fill after it cannot take it";
        return why.str();
    }
    return {};
}

HeaderMetadataUpdatePlan planHeaderMetadataUpdate(const MXFFile& file,
                                                  std::vector<std::uint8_t> headerMetadata,
                                                  const std::optional<PackLabels>& labels) {
    HeaderMetadataUpdatePlan plan;
    plan.headerMetadata = std::move(headerMetadata);
    plan.oldFileSize = file.input().size();
    plan.oldRandomIndex = file.randomIndexPack();
    const auto packs = file.partitions();
    checkChain(packs);
    bool anyHeaderMetadata = false;
    for (const auto& pack : packs) {
        checkStatus(pack);
        anyHeaderMetadata = anyHeaderMetadata || pack.headerByteCount > 0;
    }
    // This also stops an empty partition list, so at least one head is planned below.
    if (!anyHeaderMetadata)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"the file has no partition carrying header metadata");

    // The last partition ends at the random index pack when there is one, so the index is not
    // taken for its content.
    const auto end = plan.oldRandomIndex ? plan.oldRandomIndex->fileOffset : plan.oldFileSize;
    for (std::size_t index = 0; index < packs.size(); ++index) {
        const bool last = index + 1 == packs.size();
        const auto next = last ? std::nullopt : std::optional<PartitionPack>(packs[index + 1]);
        auto head = oldHead(file, packs[index], last ? end : next->fileOffset, next);
        // Starting from a copy keeps the fields that are not updated. The labels have to be in
        // place before sizing, since their number changes the size of the pack.
        head.newPack = head.oldPack;
        if (labels) {
            head.newPack.operationalPattern = labels->operationalPattern;
            head.newPack.essenceContainers = labels->essenceContainers;
        }
        sizeNewHead(head, plan.headerMetadata.size());
        plan.heads.push_back(std::move(head));
    }

    const OffsetMap moved(plan.heads);
    // These fields have a fixed width in a partition pack, so the sizes worked out above still
    // hold. An offset of zero stays zero, as no head starts before it.
    for (auto& head : plan.heads) {
        head.newPack.thisPartition = moved(head.oldPack.thisPartition);
        head.newPack.previousPartition = moved(head.oldPack.previousPartition);
        head.newPack.footerPartition = moved(head.oldPack.footerPartition);
    }
    plan.newFileSize = plan.oldFileSize + moved.totalGrowth();
    if (plan.oldRandomIndex) {
        plan.newRandomIndex = plan.oldRandomIndex->entries;
        for (auto& entry : plan.newRandomIndex)
            entry.byteOffset = moved(entry.byteOffset);
        // In this case writeUpdatedFile replaces everything from the old index to the end of the
        // file with one new index pack. With an old size of 10000, the index at 9900 and 512 bytes
        // of growth, the result is 10512 - 100 plus the size of the new pack.
        if (!plan.fitsInPlace())
            plan.newFileSize =
                plan.newFileSize - (plan.oldFileSize - end) +
                randomIndexPackSize(plan.newRandomIndex.size(), plan.oldRandomIndex->berOctetCount);
    }
    return plan;
}

} // namespace Tessel::MXF
