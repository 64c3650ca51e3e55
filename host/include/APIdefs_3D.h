// The host's 3D model: bodies of polygons with their edges, vertices, normal
// vectors and materials. Reading a body makes it the current one; polygons,
// polygon edges, edges, vertices, vectors and materials are then numbered
// from 1 within it.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"

enum API_3DTypeID : Int32 {
    API_Zombie3DID = 0,
    API_BodyID = 1,
    API_PgonID = 2,
    API_PedgID = 3,
    API_EdgeID = 4,
    API_VertID = 5,
    API_VectID = 6,
    API_UmatID = 7,
};

struct API_3D_Head {
    API_3DTypeID typeID = API_Zombie3DID;
    Int32 index = 0;
};

struct API_BodyType {
    API_Guid elemGuid;
    Int32 nPgon = 0;
    Int32 nPedg = 0;
    Int32 nEdge = 0;
    Int32 nVert = 0;
    Int32 nVect = 0;
    Int32 nUmat = 0;
};

struct API_PgonType {
    Int32 fpedg = 0; // first polygon edge
    Int32 lpedg = 0; // last polygon edge
    Int32 ivect = 0; // normal vector; negative: the vector negated
    Int32 iumat = 0; // material
};

struct API_PedgType {
    Int32 pedg = 0; // edge; negative: run from vert2 to vert1; 0 between two contours
};

struct API_EdgeType {
    Int32 vert1 = 0;
    Int32 vert2 = 0;
};

struct API_VertType {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct API_VectType {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct API_UmatType {
    char name[256] = {}; // 8-bit text in the default character code
};

// The caller sets header.typeID and header.index; only the member of that
// kind is meaningful.
struct API_Component3D {
    API_3D_Head header;
    API_BodyType body;
    API_PgonType pgon;
    API_PedgType pedg;
    API_EdgeType edge;
    API_VertType vert;
    API_VectType vect;
    API_UmatType umat;
};

// The bodies of an element's 3D model, first to last inclusive.
struct API_ElemInfo3D {
    Int32 fbody = 0;
    Int32 lbody = 0;
};

GSErrCode ACAPI_Element_Get3DInfo(const API_Elem_Head& elemHead, API_ElemInfo3D* info3D);
// A deleted body answers APIERR_DELETED.
GSErrCode ACAPI_3D_GetComponent(API_Component3D* component);
