// Writing the Rooftile dialog's choices into the selected rooftile and
// top-ridge objects.
#pragma once

void DoModify();
