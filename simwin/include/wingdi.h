// Placeholder: the owner of this header fills it in.
#pragma once
