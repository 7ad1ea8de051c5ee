#include "tovrin_app.h"

wxIMPLEMENT_APP(CTovrinApp);
