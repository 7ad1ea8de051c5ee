/*
 * Instantiates the list and iterator templates once for the report records; the header declares
 * the same instantiations extern, so the two sets have to change together.
 */
#include "foundation/report_records.h"

template class DLIST<_MK_MSG>;
template class DLIST<_MK_STITLE>;
template class DLIST<_MK_TITLE>;
template class DLIST<_MK_ITEMORDER>;
template class DLIST<_MK_ITEMPOS>;
template class DLIST<_MK_ITEMCABLE>;
template class DLIST<_MK_ITEMWRK>;
template class DLISTITER<_MK_MSG>;
template class DLISTITER<_MK_STITLE>;
template class DLISTITER<_MK_TITLE>;
template class DLISTITER<_MK_ITEMORDER>;
template class DLISTITER<_MK_ITEMPOS>;
template class DLISTITER<_MK_ITEMCABLE>;
template class DLISTITER<_MK_ITEMWRK>;
