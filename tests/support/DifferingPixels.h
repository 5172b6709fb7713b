#pragma once

typedef struct _cairo_surface cairo_surface_t;

// How many pixels of two ARGB32 surfaces of one size differ.
int differingPixels(cairo_surface_t* a, cairo_surface_t* b);
