/*
 * Maps a network status number to its English console text by a linear search of one fixed table
 * of number and text pairs. GetNetErrorText compares the number with each row in table order and
 * builds a string from the first match. A number that no row holds gets the unknown-error text
 * instead. The table is the only state and is never changed, so the result of a call depends only
 * on its argument.
 */
#include "net/net_status_texts.h"

#include "platform/socket_errors.h"
#include "tool/constants/constants.h"

namespace {

// One table row: the status number to match and the text shown for it.
struct SStatusText {
    int nStatus;
    const char* pszText;
};

// 11001 to 11004 are also ICMP echo statuses; the host look-up texts win.
const SStatusText kStatusTexts[] = {
    {kNetSuccess, kNetTextNetSuccess},
    {kWsaeIntr, kNetTextWsaeIntr},
    {kWsaeBadF, kNetTextWsaeBadF},
    {kWsaeAcces, kNetTextWsaeAcces},
    {kWsaeFault, kNetTextWsaeFault},
    {kWsaeInval, kNetTextWsaeInval},
    {kWsaeMFile, kNetTextWsaeMFile},
    {kWsaeWouldBlock, kNetTextWsaeWouldBlock},
    {kWsaeInProgress, kNetTextWsaeInProgress},
    {kWsaeAlready, kNetTextWsaeAlready},
    {kWsaeNotSock, kNetTextWsaeNotSock},
    {kWsaeDestAddrReq, kNetTextWsaeDestAddrReq},
    {kWsaeMsgSize, kNetTextWsaeMsgSize},
    {kWsaeProtoType, kNetTextWsaeProtoType},
    {kWsaeNoProtoOpt, kNetTextWsaeNoProtoOpt},
    {kWsaeProtoNoSupport, kNetTextWsaeProtoNoSupport},
    {kWsaeSocktNoSupport, kNetTextWsaeSocktNoSupport},
    {kWsaeOpNotSupp, kNetTextWsaeOpNotSupp},
    {kWsaePfNoSupport, kNetTextWsaePfNoSupport},
    {kWsaeAfNoSupport, kNetTextWsaeAfNoSupport},
    {kWsaeAddrInUse, kNetTextWsaeAddrInUse},
    {kWsaeAddrNotAvail, kNetTextWsaeAddrNotAvail},
    {kWsaeNetDown, kNetTextWsaeNetDown},
    {kWsaeNetUnreach, kNetTextWsaeNetUnreach},
    {kWsaeNetReset, kNetTextWsaeNetReset},
    {kWsaeConnAborted, kNetTextWsaeConnAborted},
    {kWsaeConnReset, kNetTextWsaeConnReset},
    {kWsaeNoBufs, kNetTextWsaeNoBufs},
    {kWsaeIsConn, kNetTextWsaeIsConn},
    {kWsaeNotConn, kNetTextWsaeNotConn},
    {kWsaeShutdown, kNetTextWsaeShutdown},
    {kWsaeTooManyRefs, kNetTextWsaeTooManyRefs},
    {kWsaeTimedOut, kNetTextWsaeTimedOut},
    {kWsaeConnRefused, kNetTextWsaeConnRefused},
    {kWsaeLoop, kNetTextWsaeLoop},
    {kWsaeNameTooLong, kNetTextWsaeNameTooLong},
    {kWsaeHostDown, kNetTextWsaeHostDown},
    {kWsaeHostUnreach, kNetTextWsaeHostUnreach},
    {kWsaeProcLim, kNetTextWsaeProcLim},
    {kWsaSysNotReady, kNetTextWsaSysNotReady},
    {kWsaVerNotSupported, kNetTextWsaVerNotSupported},
    {kWsaNotInitialised, kNetTextWsaNotInitialised},
    {kWsaeDiscon, kNetTextWsaeDiscon},
    {kWsaTypeNotFound, kNetTextWsaTypeNotFound},
    {kWsaHostNotFound, kNetTextWsaHostNotFound},
    {kWsaTryAgain, kNetTextWsaTryAgain},
    {kWsaNoRecovery, kNetTextWsaNoRecovery},
    {kWsaNoData, kNetTextWsaNoData},
    {kIpDestPortUnreachable, kNetTextIpDestPortUnreachable},
    {kIpNoResources, kNetTextIpNoResources},
    {kIpBadOption, kNetTextIpBadOption},
    {kIpHwError, kNetTextIpHwError},
    {kIpPacketTooBig, kNetTextIpPacketTooBig},
    {kIpReqTimedOut, kNetTextIpReqTimedOut},
    {kIpBadReq, kNetTextIpBadReq},
    {kIpBadRoute, kNetTextIpBadRoute},
    {kIpTtlExpiredTransit, kNetTextIpTtlExpiredTransit},
    {kIpTtlExpiredReassem, kNetTextIpTtlExpiredReassem},
    {kIpParamProblem, kNetTextIpParamProblem},
    {kIpSourceQuench, kNetTextIpSourceQuench},
    {kIpOptionTooBig, kNetTextIpOptionTooBig},
    {kIpBadDestination, kNetTextIpBadDestination},
    {kIpGeneralFailure, kNetTextIpGeneralFailure},
    {kNetUnresolvedInterface, kNetTextNetUnresolvedInterface},
};

}  // namespace

CString GetNetErrorText(int nStatus)
{
    // The first row with an equal number wins. When a number appears in two rows, only the earlier
    // text can ever be returned, so reordering rows changes what the console shows.
    for (const SStatusText& row : kStatusTexts) {
        if (row.nStatus == nStatus)
            return CString(row.pszText);
    }
    // Reached only when no row holds the number, after every row has been compared. The cost of a
    // call therefore grows with the length of the table.
    return CString(kNetTextUnknown);
}
