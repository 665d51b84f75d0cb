update [dbo].[T] set x = 1; set nocount on UNION ALL group
 by END$X 1SELECT