// Every layer library carries this empty unit, so a layer whose own sources
// are still to come builds all the same.
namespace kelvor {}
