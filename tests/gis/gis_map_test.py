#!/usr/bin/python3
"""velora4-gis end to end on small generated sites, read back with GDAL.

    gis_map_test.py VELORA4 VELORA4_GIS [VELORA4_CONTRIB [VELORA4_DRAFT]]

For each site of the table: the engine computes the grid, velora4-gis
writes the map, and the files are checked against the grid and the .dat:
CRS, geotransform and size; every level; nodata exactly at the covered
receptors; valid band polygons that tile the receptors with a level without
overlap, each receptor inside the band of its level; the site's layers; the
style QGIS opens the bands with. Then the refusals: missing, short and
foreign results leave no file and keep the files of an earlier run. With
velora4-contrib: the dominant source layer from the grid's store, and none
from a store of another input.

Debian's python3-gdal loads only with /usr/bin/python3.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from osgeo import gdal, ogr, osr

gdal.UseExceptions()
ogr.UseExceptions()

VELORA4, VELORA4_GIS = sys.argv[1], sys.argv[2]
VELORA4_CONTRIB = sys.argv[3] if len(sys.argv) > 3 else None
VELORA4_DRAFT = sys.argv[4] if len(sys.argv) > 4 else None
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def check(condition, message):
    if not condition:
        fail(message)
    return condition


def write_input(folder, name, lines):
    path = os.path.join(folder, name)
    with open(path, "wb") as file:
        file.write("\r\n".join(lines).encode("cp1250") + b"\r\n")
    return path


def run(program, *arguments, cwd):
    done = subprocess.run([program, *arguments], cwd=cwd, capture_output=True)
    return done.returncode, (done.stdout + done.stderr).decode("cp1250")


# The site around its centre (x0, y0): a point source, a road, a building
# on a plateau, a low shed on it that the receptors stand above, a wall.
def site_lines(x0, y0, extra=()):
    def p(dx, dy):
        return f"{x0 + dx:.1f} {y0 + dy:.1f}".replace(".", ",")
    return [
        "ZPRN gis-teszt",
        f"ZPOF P1 {p(0, 0)} 2 95",
        f"ZVOF L1 {p(-60, -25)} {p(60, -25)} 0,5 78 0",
        f"ZEPT E1 10 4 {p(-30, 5)} {p(-12, 5)} {p(-12, 22)} {p(-30, 22)}",
        f"ZEPT SZIN 1 4 {p(20, 5)} {p(32, 5)} {p(32, 14)} {p(20, 14)}",
        f"ZMBF mBf1 2 4 {p(10, 0)} {p(40, 0)} {p(40, 20)} {p(10, 20)}",
        f"ZFAL F1 {p(-20, -12)} {p(10, -12)} 3 1",
        *extra,
        f"ZREC 100 50 5 5 4 {p(0, 0)}",
    ]


SITES = [
    # name, centre, extra lines, national grid, coordinate factor
    ("eov", (545200.0, 262200.0), [], True, 1.0),
    ("helyi", (0.0, 0.0), [], False, 1.0),
    ("ezred", (545200.0, 262200.0), ["ZKRV 0,001"], False, 0.001),
]


def read_dat(path):
    """Rows of (x, y, level) in file order."""
    rows = []
    with open(path, "rb") as file:
        for line in file.read().decode("ascii").split("\r\n"):
            if line:
                x, y, level = line.split("\t")
                rows.append((float(x), float(y), float(level)))
    return rows


def check_geotiff(name, tif, dat, national, factor):
    columns, rows_count, dx, dy = 21, 11, 5.0 * factor, 5.0 * factor
    dataset = gdal.Open(tif)
    check((dataset.RasterXSize, dataset.RasterYSize) == (columns, rows_count),
          f"{name}: size {dataset.RasterXSize}x{dataset.RasterYSize}")
    reference = dataset.GetSpatialRef()
    if national:
        check(reference.GetAuthorityCode(None) == "23700", f"{name}: not EPSG:23700")
    else:
        check(reference.IsLocal() == 1, f"{name}: not a local CRS")
        check(abs(reference.GetLinearUnits() - 1.0 / factor) < 1e-9,
              f"{name}: unit {reference.GetLinearUnits()} m")
    x_west, y_top = dat[0][0], dat[0][1]
    expected = (x_west - dx / 2, dx, 0.0, y_top + dy / 2, 0.0, -dy)
    transform = dataset.GetGeoTransform()
    check(all(abs(a - b) < 0.006 for a, b in zip(transform, expected)),
          f"{name}: geotransform {transform}, expected {expected}")
    band = dataset.GetRasterBand(1)
    check(band.DataType == gdal.GDT_Float32, f"{name}: not Float32")
    check(band.GetOverviewCount() >= 1, f"{name}: no overviews")
    check(dataset.GetMetadata("IMAGE_STRUCTURE").get("COMPRESSION") == "DEFLATE",
          f"{name}: not compressed")
    nodata = band.GetNoDataValue()
    values = band.ReadRaster(buf_type=gdal.GDT_Float32)
    import struct
    levels = struct.unpack(f"{columns * rows_count}f", values)
    covered = 0
    for i, (x, y, level) in enumerate(dat):
        pixel = levels[i]
        # The engine writes 0 only where an obstacle covers the receptor:
        # every receptor of these sites hears well above 0 dB.
        if level == 0.0:
            covered += 1
            check(pixel == nodata, f"{name}: covered receptor {i} has {pixel}")
        else:
            check(abs(pixel - level) < 1e-3, f"{name}: receptor {i} has {pixel}, the .dat {level}")
    check(0 < covered < len(dat), f"{name}: {covered} covered receptors")
    return levels, nodata, transform


def check_bands(name, gpkg, levels, nodata, transform):
    package = ogr.Open(gpkg)
    layer = package.GetLayerByName("zajsavok")
    if not check(layer is not None, f"{name}: no band layer"):
        return
    pixel_area = transform[1] * -transform[5]
    with_level = sum(1 for level in levels if level != nodata)
    total = 0.0
    union = None
    bands = []
    for feature in layer:
        geometry = feature.GetGeometryRef().Clone()
        check(geometry.IsValid(), f"{name}: band {feature['felirat']} is not valid")
        total += geometry.GetArea()
        union = geometry if union is None else union.Union(geometry)
        bands.append((feature["also_db"], feature["felso_db"], geometry))
    check(abs(total - with_level * pixel_area) < pixel_area,
          f"{name}: bands cover {total}, the receptors with a level {with_level * pixel_area}")
    check(abs(union.GetArea() - total) < 1e-6 * pixel_area,
          f"{name}: bands overlap ({union.GetArea()} against {total})")
    # Each receptor lies in the band of its own level.
    for i, level in enumerate(levels):
        if level == nodata:
            continue
        row, column = divmod(i, 21)
        point = ogr.Geometry(ogr.wkbPoint)
        point.AddPoint_2D(transform[0] + (column + 0.5) * transform[1],
                          transform[3] + (row + 0.5) * transform[5])
        holders = [(lower, upper) for lower, upper, geometry in bands if geometry.Contains(point)]
        if check(len(holders) == 1, f"{name}: receptor {i} lies in {len(holders)} bands"):
            lower, upper = holders[0]
            check(lower <= level and (upper is None or level < upper),
                  f"{name}: receptor {i} at {level} dB lies in the band {lower}-{upper}")
    for layer_name, kind in (("epuletek", ogr.wkbMultiPolygon), ("falak", ogr.wkbLineString)):
        site_layer = package.GetLayerByName(layer_name)
        if check(site_layer is not None, f"{name}: no layer {layer_name}"):
            check(site_layer.GetGeomType() == kind, f"{name}: {layer_name} has the wrong type")
    buildings = {f["azonosito"] for f in package.GetLayerByName("epuletek")}
    check(buildings == {"E1", "SZIN"}, f"{name}: buildings {buildings}")
    sources = {f["azonosito"]: f["fajta"] for f in package.GetLayerByName("forrasok")}
    check(sources == {"P1": "pontforrás", "L1": "vonalforrás"}, f"{name}: sources {sources}")
    check(layer.GetGeometryColumn() == "geom", f"{name}: geometry column {layer.GetGeometryColumn()}")
    styles = package.ExecuteSQL(
        "SELECT f_table_name, f_geometry_column, useAsDefault, styleQML, styleSLD FROM layer_styles")
    rows = [(f["f_table_name"], f["f_geometry_column"], f["useAsDefault"], f["styleQML"], f["styleSLD"])
            for f in styles]
    package.ReleaseResultSet(styles)
    if check(len(rows) == 1, f"{name}: {len(rows)} styles"):
        table, column, default, qml, sld = rows[0]
        check((table, column, default) == ("zajsavok", "geom", 1), f"{name}: style row {rows[0][:3]}")
        check('type="categorizedSymbol" attr="also_db"' in qml, f"{name}: no categorised renderer")
        check('value="55"' in qml and "v=\"244,123,32,255\"" in qml, f"{name}: 55 dB is not orange")
        check("<StyledLayerDescriptor" in sld, f"{name}: no SLD")


def check_site(scratch, name, centre, extra, national, factor):
    folder = os.path.join(scratch, name)
    os.makedirs(folder)
    write_input(folder, "telep.inp", site_lines(*centre, extra))
    code, output = run(VELORA4, "telep.inp", "rech", cwd=folder)
    if not check(code == 0, f"{name}: the engine failed: {output}"):
        return
    code, output = run(VELORA4_GIS, "telep.inp", cwd=folder)
    if not check(code == 0, f"{name}: velora4-gis failed: {output}"):
        return
    check(("FIGYELEM" in output) != national, f"{name}: CRS warning wrong: {output}")
    dat = read_dat(os.path.join(folder, "telep.dat"))
    levels, nodata, transform = check_geotiff(name, os.path.join(folder, "telep.tif"), dat, national, factor)
    check_bands(name, os.path.join(folder, "telep-zajsavok.gpkg"), levels, nodata, transform)
    # QGIS opens the GeoTIFF with the style of its name beside it.
    qml = open(os.path.join(folder, "telep.qml"), encoding="utf-8").read()
    check('type="singlebandpseudocolor"' in qml and 'value="59.9995"' in qml
          and 'color="#f47b20"' in qml, f"{name}: the GeoTIFF's style")


def check_dominant_sources(scratch):
    """Each receptor with a level gets one of the two sources, with at least
    half of its energy; a store of an edited input is not used."""
    folder = os.path.join(scratch, "meghatarozo")
    os.makedirs(folder)
    lines = site_lines(545200.0, 262200.0)
    write_input(folder, "telep.inp", lines)
    code, output = run(VELORA4_CONTRIB, "telep.inp", "rech", cwd=folder)
    if not check(code == 0, f"dominant: velora4-contrib failed: {output}"):
        return
    code, output = run(VELORA4_GIS, "telep.inp", cwd=folder)
    if not check(code == 0, f"dominant: velora4-gis failed: {output}"):
        return
    heard = sum(1 for _, _, level in read_dat(os.path.join(folder, "telep.dat")) if level > 0)
    package = ogr.Open(os.path.join(folder, "telep-zajsavok.gpkg"))
    layer = package.GetLayerByName("meghatarozo_forras")
    if not check(layer is not None, f"dominant: no layer: {output}"):
        return
    features = list(layer)
    check(len(features) == heard, f"dominant: {len(features)} points for {heard} receptors with a level")
    check(all(f.GetField("forras") in ("P1", "L1") and 50.0 <= f.GetField("reszarany_szazalek") <= 100.0
              for f in features), "dominant: a source or a share that cannot be")
    check({f.GetField("forras") for f in features} == {"P1", "L1"},
          "dominant: the road and the point source should each lead somewhere")
    package = None

    # The input edited after the run: the store is another input's.
    write_input(folder, "telep.inp", [line.replace("2 95", "2 96") for line in lines])
    subprocess.run([VELORA4, "telep.inp", "rech"], cwd=folder, capture_output=True)
    code, output = run(VELORA4_GIS, "telep.inp", cwd=folder)
    check(code == 0 and "FIGYELEM" in output, f"dominant: no warning about the store: {output}")
    package = ogr.Open(os.path.join(folder, "telep-zajsavok.gpkg"))
    check(package.GetLayerByName("meghatarozo_forras") is None, "dominant: layer from another input's store")
    package = None


def check_draft(scratch):
    """--vazlat maps the draft's levels under the draft's names, says so,
    leaves the exact run's layers alone and takes no shares from the exact
    run's contribution store."""
    folder = os.path.join(scratch, "vazlat")
    os.makedirs(folder)
    write_input(folder, "telep.inp", site_lines(545200.0, 262200.0))
    code, output = run(VELORA4_CONTRIB, "telep.inp", "rech", cwd=folder)
    if not check(code == 0, f"draft: velora4-contrib failed: {output}"):
        return
    code, output = run(VELORA4_DRAFT, "telep.inp", "--cpu=1", cwd=folder)
    if not check(code == 0, f"draft: velora4-draft failed: {output}"):
        return
    def contents():
        return {name: open(os.path.join(folder, name), "rb").read() for name in os.listdir(folder)}

    before = contents()
    code, output = run(VELORA4_GIS, "telep.inp", "--vazlat", cwd=folder)
    if not check(code == 0, f"draft: velora4-gis --vazlat failed: {output}"):
        return
    check("VÁZLAT" in output, f"draft: the output does not say it maps a draft: {output}")
    after = contents()
    check(set(after) - set(before) == {"telep-vazlat.tif", "telep-vazlat.qml", "telep-vazlat-zajsavok.gpkg"},
          f"draft: files written: {sorted(set(after) - set(before))}")
    check(all(after[name] == before[name] for name in before), "draft: an earlier file changed")
    dat = read_dat(os.path.join(folder, "telep-vazlat.dat"))
    levels, nodata, transform = check_geotiff("draft", os.path.join(folder, "telep-vazlat.tif"), dat, True, 1.0)
    check_bands("draft", os.path.join(folder, "telep-vazlat-zajsavok.gpkg"), levels, nodata, transform)
    package = ogr.Open(os.path.join(folder, "telep-vazlat-zajsavok.gpkg"))
    check(package.GetLayerByName("meghatarozo_forras") is None, "draft: shares of the exact run on a draft")
    package = None

    # Another input's own results take the draft's names: its maps are not
    # ours to write over.
    write_input(folder, "telep-vazlat.inp", site_lines(545200.0, 262200.0))
    before = contents()
    code, output = run(VELORA4_GIS, "telep.inp", "--vazlat", cwd=folder)
    check(code == 2 and "telep-vazlat.inp" in output, f"draft: another input's names taken: {code} {output}")
    check(contents() == before, "draft: files changed beside another input")


def folder_files(folder):
    return sorted(os.listdir(folder))


def check_refusals(scratch):
    folder = os.path.join(scratch, "hibas")
    os.makedirs(folder)
    write_input(folder, "telep.inp", site_lines(545200.0, 262200.0))

    code, output = run(VELORA4_GIS, "telep.inp", cwd=folder)
    check(code == 2 and "Nincs meg a(z) 'telep.dat'" in output, f"no results: {code} {output}")
    check(folder_files(folder) == ["telep.inp"], f"no results: files {folder_files(folder)}")

    check(run(VELORA4, "telep.inp", "rech", cwd=folder)[0] == 0, "the engine failed")
    check(run(VELORA4_GIS, "telep.inp", cwd=folder)[0] == 0, "the first map failed")
    earlier = {n: open(os.path.join(folder, n), "rb").read()
               for n in ("telep.tif", "telep.qml", "telep-zajsavok.gpkg")}
    dat = open(os.path.join(folder, "telep.dat"), "rb").read()
    mxc = open(os.path.join(folder, "telep.mxc"), "rb").read()

    def refused(what, expected_text, dat_bytes=dat, mxc_bytes=mxc, words=(), expected_code=2):
        with open(os.path.join(folder, "telep.dat"), "wb") as file:
            file.write(dat_bytes)
        mxc_path = os.path.join(folder, "telep.mxc")
        if mxc_bytes is None:
            os.remove(mxc_path)
        else:
            with open(mxc_path, "wb") as file:
                file.write(mxc_bytes)
        code, output = run(VELORA4_GIS, "telep.inp", *words, cwd=folder)
        check(code == expected_code, f"{what}: exit code {code}: {output}")
        check(expected_text in output, f"{what}: message {output!r}")
        for file_name, content in earlier.items():
            check(open(os.path.join(folder, file_name), "rb").read() == content,
                  f"{what}: {file_name} of the earlier run changed")
        expected_files = ["telep-zajsavok.gpkg", "telep.dat", "telep.inp", "telep.mxc", "telep.qml",
                          "telep.tif"]
        if mxc_bytes is None:
            expected_files.remove("telep.mxc")
        check(folder_files(folder) == expected_files, f"{what}: files {folder_files(folder)}")

    refused("a short .dat", "csonka", dat_bytes=dat[: len(dat) // 2])
    refused("an empty .dat", "csonka", dat_bytes=b"")
    refused("a .dat of another grid", "nem ennek a hálónak",
            dat_bytes=dat.replace(b"545150.00", b"545151.00", 1))
    refused("a .mxc of another grid", "határai", mxc_bytes=mxc.replace(b"\r\n", b"\r\n1", 1))
    refused("no .mxc", "Nincs meg a(z) 'telep.mxc'", mxc_bytes=None)
    # A later run's .dat renamed into place beside the earlier run's .mxc,
    # and a .dat cut exactly at the end of a row: each whole in itself.
    first_level = dat[: dat.index(b"\r\n")].split(b"\t")[2]
    refused("a .dat of another run", "legnagyobb szint",
            dat_bytes=dat.replace(first_level, b"00099.999", 1))
    rows = dat.split(b"\r\n\r\n")
    refused("a .dat cut at the end of a row", "csonka", dat_bytes=b"\r\n\r\n".join(rows[:-2]) + b"\r\n\r\n")
    refused("bands given wrong", "--savok", words=("--savok", "90:30:5"), expected_code=1)
    refused("bands with a zero step", "--savok", words=("--savok", "30:90:0"), expected_code=1)

    # A folder where the GeoPackage goes: nothing is written, not even the
    # GeoTIFF, whose rename would come first.
    os.rename(os.path.join(folder, "telep-zajsavok.gpkg"), os.path.join(scratch, "saved.gpkg"))
    os.mkdir(os.path.join(folder, "telep-zajsavok.gpkg"))
    code, output = run(VELORA4_GIS, "telep.inp", cwd=folder)
    check(code == 2 and "mappa" in output, f"a folder in the way: {code} {output}")
    check(open(os.path.join(folder, "telep.tif"), "rb").read() == earlier["telep.tif"],
          "a folder in the way: the GeoTIFF was replaced")
    os.rmdir(os.path.join(folder, "telep-zajsavok.gpkg"))
    os.rename(os.path.join(scratch, "saved.gpkg"), os.path.join(folder, "telep-zajsavok.gpkg"))

    # A grid edited after the run: another spacing, another size.
    lines = site_lines(545200.0, 262200.0)
    lines[-1] = lines[-1].replace("100 50 5 5", "100 50 10 10")
    write_input(folder, "telep.inp", lines)
    refused("results of another grid size", "nem ennek a hálónak")


def check_band_options(scratch):
    folder = os.path.join(scratch, "savok")
    os.makedirs(folder)
    write_input(folder, "telep.inp", site_lines(545200.0, 262200.0))
    run(VELORA4, "telep.inp", "rech", cwd=folder)
    code, output = run(VELORA4_GIS, "telep.inp", "--savok", "47,5:72,5:2,5", "--szinskala", cwd=folder)
    if not check(code == 0, f"--savok 47,5:72,5:2,5: {output}"):
        return
    package = ogr.Open(os.path.join(folder, "telep-zajsavok.gpkg"))
    labels = [f["felirat"] for f in package.GetLayerByName("zajsavok")]
    package = None
    check(all(label.startswith(("< 47,5", "47,5", "5", "6", "7", "≥ 72,5")) for label in labels),
          f"labels {labels}")
    table = open(os.path.join(folder, "telep-szinskala.txt"), "rb").read().decode("ascii")
    check(table.startswith("nv 0 0 0 0\r\n") and "47.5000 " in table, "colour table")


def main():
    scratch = tempfile.mkdtemp()
    try:
        for site in SITES:
            check_site(scratch, *site)
        check_refusals(scratch)
        check_band_options(scratch)
        if VELORA4_CONTRIB:
            check_dominant_sources(scratch)
        if VELORA4_CONTRIB and VELORA4_DRAFT:
            check_draft(scratch)
    finally:
        shutil.rmtree(scratch)
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    print("velora4-gis: every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
