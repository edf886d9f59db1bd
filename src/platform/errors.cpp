// Causes turned into the program's numbers and words.
#include "platform/errors.h"

#include "console/cp437.h"

namespace platform {

using namespace console::literals;

// Turns a cause into the number the program reports and into the words a screen shows. Several
// causes share one number, so the Status carries the cause along for cause_text to tell them
// apart. Both switches name every cause and have no default, which lets a compiler warn when a new
// one is added but not handled.
Status failure(Cause cause) {
  switch (cause) {
    // The default Status has number kOk, so ok() holds for it.
    case Cause::None: return {};
    case Cause::NotFound: return {kFileNotFound, cause};
    case Cause::AlreadyExists: return {kFileAlreadyExists, cause};
    case Cause::DiskFull: return {kDiskFull, cause};
    case Cause::ReadOnlyFolder:
    case Cause::FolderBusy:
    case Cause::PermissionDenied: return {kPermissionDenied, cause};
    case Cause::BadName: return {kBadFileName, cause};
    case Cause::TooManyFiles:
    case Cause::FolderFull: return {kTooManyFiles, cause};
    case Cause::DeviceIo: return {kDeviceIoError, cause};
    case Cause::NotRegularFile:
    case Cause::Link:
    case Cause::BrokenLink:
    case Cause::Changed:
    case Cause::FolderGone:
    case Cause::TooLarge:
    // These causes have no number of their own and leave the switch for the general 75.
    case Cause::Other: break;
  }
  return {kPathFileAccessError, cause};
}

// The texts with accented letters carry the _cp suffix; the others are plain ASCII, whose bytes
// are the same in code page 437.
std::string_view cause_text(Cause cause) {
  switch (cause) {
    case Cause::None: return "";
    case Cause::NotFound: return "file non trovato";
    case Cause::AlreadyExists: return "il file esiste già"_cp;
    case Cause::DiskFull: return "disco pieno";
    case Cause::ReadOnlyFolder: return "cartella di sola lettura";
    case Cause::PermissionDenied: return "permesso negato";
    case Cause::NotRegularFile: return "non è un file normale"_cp;
    case Cause::Link: return "è un collegamento simbolico"_cp;
    case Cause::BrokenLink: return "collegamento rotto o circolare";
    case Cause::FolderGone: return "la cartella di lavoro non esiste più"_cp;
    case Cause::TooLarge: return "file troppo grande";
    case Cause::BadName: return "nome di file non valido";
    case Cause::TooManyFiles: return "troppi file aperti";
    case Cause::DeviceIo: return "errore di lettura o scrittura";
    case Cause::Changed: return "il file è stato cambiato da un altro programma"_cp;
    case Cause::FolderBusy: return "la cartella è occupata da un altro programma"_cp;
    case Cause::FolderFull: return "la cartella contiene già 90 files di anagrammi"_cp;
    case Cause::Other: break;
  }
  // Reached by Other, and by a value outside the enumeration.
  return "errore di accesso al file";
}

}  // namespace platform
