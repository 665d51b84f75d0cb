
namespace {

TEST(DescriptorClasses, PersistentIdentifiers) {
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvAppModulDescriptor>()), 24);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvSiteDescriptor>()), 61);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvPersistSQLClassDescriptor>()), 77);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvClassDescriptor>()), 80);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvBOExtraFieldsDescriptor>()), 81);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvBitmapDescriptor>()), 83);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvPersistModuleDescriptor>()), 84);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvAboutVqDescriptor>()), 86);
  // The reserved identifiers of the dynamic-SQL descriptors are free.
  for (int32_t id : ZvDynamicSQLDescriptorIDs) EXPECT_THROW(ZvGetPersistentClass(id), ZvError) << id;
}

}  // namespace
