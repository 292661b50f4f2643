// Writes the seed images of the three image-decoder fuzz targets:
//   c++ MakeImages.cpp -o make-images -lpng -ljpeg -lgif && ./make-images ../../corpus
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>
#include <string>
#include <png.h>
#include <jpeglib.h>
#include <gif_lib.h>
static void save(const std::string& p, const void* d, size_t n){ FILE* f=fopen(p.c_str(),"wb"); fwrite(d,1,n,f); fclose(f);}
static void png(const std::string& p, int w, int h, png_uint_32 fmt, int ch, int cmapN=0){
  png_image img; memset(&img,0,sizeof img); img.version=PNG_IMAGE_VERSION; img.width=w; img.height=h; img.format=fmt;
  std::vector<unsigned char> px(w*h*ch); for(size_t i=0;i<px.size();++i) px[i]=(unsigned char)(i*37+11);
  std::vector<unsigned char> cmap(256*4, 0x80); if(cmapN){img.colormap_entries=cmapN; for(auto& v:px) v%=cmapN;}
  png_alloc_size_t n=0; png_image_write_to_memory(&img,nullptr,&n,0,px.data(),0,cmapN?cmap.data():nullptr);
  std::vector<unsigned char> out(n); png_image_write_to_memory(&img,out.data(),&n,0,px.data(),0,cmapN?cmap.data():nullptr); save(p,out.data(),n);}
static void jpg(const std::string& p, int w, int h, int comps, bool progressive){
  jpeg_compress_struct c; jpeg_error_mgr e; c.err=jpeg_std_error(&e); jpeg_create_compress(&c);
  unsigned char* out=nullptr; unsigned long n=0; jpeg_mem_dest(&c,&out,&n); c.image_width=w;c.image_height=h;c.input_components=comps;c.in_color_space=comps==1?JCS_GRAYSCALE:JCS_RGB;
  jpeg_set_defaults(&c); if(progressive) jpeg_simple_progression(&c); jpeg_start_compress(&c,TRUE);
  std::vector<unsigned char> row(w*comps); for(int y=0;y<h;++y){ for(int x=0;x<w*comps;++x) row[x]=(unsigned char)(x*7+y*13); JSAMPROW r=row.data(); jpeg_write_scanlines(&c,&r,1);} jpeg_finish_compress(&c); jpeg_destroy_compress(&c); save(p,out,n); free(out);}
struct B{std::vector<unsigned char> b;};
static int wr(GifFileType* f,const GifByteType* d,int n){((B*)f->UserData)->b.insert(((B*)f->UserData)->b.end(),d,d+n);return n;}
static void gif(const std::string& p, int w, int h, bool trans){
  B b; int err; GifFileType* g=EGifOpen(&b,wr,&err); GifColorType cols[4]={{0,0,0},{255,0,0},{0,255,0},{0,0,255}}; ColorMapObject* m=GifMakeMapObject(4,cols);
  EGifPutScreenDesc(g,w,h,8,0,m); if(trans){GifByteType gce[4]={1,0,0,2}; EGifPutExtension(g,GRAPHICS_EXT_FUNC_CODE,4,gce);} EGifPutImageDesc(g,0,0,w,h,false,nullptr);
  std::vector<GifPixelType> line(w); for(int y=0;y<h;++y){ for(int x=0;x<w;++x) line[x]=(x+y)&3; EGifPutLine(g,line.data(),w);} EGifCloseFile(g,&err); GifFreeMapObject(m); save(p,b.b.data(),b.b.size());}
int main(int, char** argv){ std::string d=argv[1];
  png(d+"/PngDecode/rgba_4x3.png",4,3,PNG_FORMAT_RGBA,4); png(d+"/PngDecode/rgb_5x2.png",5,2,PNG_FORMAT_RGB,3); png(d+"/PngDecode/grey_3x3.png",3,3,PNG_FORMAT_GRAY,1);
  png(d+"/PngDecode/grey_alpha_2x2.png",2,2,PNG_FORMAT_GA,2); png(d+"/PngDecode/palette_4x4.png",4,4,PNG_FORMAT_RGBA_COLORMAP,1,4); png(d+"/PngDecode/palette_opaque_3x1.png",3,1,PNG_FORMAT_RGB_COLORMAP,1,3);
  jpg(d+"/JpegDecode/grey_8x8.jpg",8,8,1,false); jpg(d+"/JpegDecode/rgb_16x9.jpg",16,9,3,false); jpg(d+"/JpegDecode/progressive_12x12.jpg",12,12,3,true);
  gif(d+"/GifDecode/plain_4x3.gif",4,3,false); gif(d+"/GifDecode/transparent_5x2.gif",5,2,true); return 0;}
