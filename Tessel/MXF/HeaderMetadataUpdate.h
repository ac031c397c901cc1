#pragma once

// Puts new header metadata into a complete MXF file, as a HeaderMetadataUpdatePlan
// lays it out: into a new file written from start to end (the essence copied in large
// blocks), or into the file itself where every partition's head keeps its size.

#include "Tessel/MXF/HeaderMetadataUpdatePlan.h"

#include <string>

namespace Tessel::DataIO {
class DataSink;
}

namespace Tessel::MXF {

// Writes the updated file to `sink`: the bytes of `file` from start to end, the heads
// of `plan` in place of the old ones (new pack, fill, header metadata, fill), and the
// random index pack with the new offsets when anything moved. Fails as reading `file`
// (RandomAccessInput::read) and the sink do; the sink may hold part of the file then.
void writeUpdatedFile(const MXFFile& file, const HeaderMetadataUpdatePlan& plan,
                      DataIO::DataSink& sink);

// Rewrites the heads of `plan` in the file at `path`, which `file` reads, where they
// lie, and flushes the file to the disk. Throws Exceptions::InvalidFormat with
// plan.whyNotInPlace() when the plan does not fit in place, before anything is
// written; std::system_error "cannot write '<path>'" as InPlaceFile does (the file may
// then hold part of the new heads).
void updateInPlace(const std::string& path, const MXFFile& file,
                   const HeaderMetadataUpdatePlan& plan);

} // namespace Tessel::MXF
