/*
 * Sets up three small registries over one table each. Each constructor calls DescreveCatalogo
 * first, which gives the base class the table, key, select and name field, and then adds its own
 * extra fields, search columns and grid columns. Reading and saving are left to the base class,
 * which works from these descriptions.
 */
#include "partners/telas/frmCadCatalogosConvenio.h"

#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

// The partner registry opens this screen as a picker by its class name, "TfrmCadEspecialidade", so
// renaming the class means changing that text too.
QV_REGISTRA_TELA(TfrmCadEspecialidade);
QV_REGISTRA_TELA(TfrmCadServico_Convenios);
QV_REGISTRA_TELA(TfrmCadTipoConvenio);

QLineEdit *TfrmCadCatalogoConvenio::DescreveCatalogo(const QString &tabela, const QString &chave, const QString &select,
                                                     const QString &colunaNome, const QString &objetoNome)
{
    // The metadata is applied here and not in a constructor of the shared class, since only in the
    // derived constructor does the object already have its final type.
    AplicaMetadados(this);
    DescreveTabela(tabela, chave);
    // The key and the return value are declared as in-out for the insert, so each is passed in and
    // read back through the same parameter.
    DirecaoChaveInclusao = db::ParamDir::InOut;
    DirecaoRetornoInclusao = db::ParamDir::InOut;
    DefineTabela(tabela, chave);
    // The selects end in "where 1 = 1", which lets further conditions be appended with a plain
    // "and" whether or not another one came before.
    SelectDescrito = select;
    OrdemDescrita = colunaNome;
    auto *nome = CampoTexto(colunaNome, QStringLiteral("Nome"));
    nome->setObjectName(objetoNome);
    nome->setMaxLength(100);
    // The trim flag belongs to the description of the name column, which the CampoTexto call above
    // has created.
    CampoDescrito(colunaNome).apara = true;
    return nome;
}

TfrmCadEspecialidade::TfrmCadEspecialidade(QWidget *parent) : TfrmCadCatalogoConvenio(parent)
{
    // The name is selected twice: under its column name for the edit field, and under a quoted
    // caption for the grid.
    EdtNmEspecialidade = DescreveCatalogo(QStringLiteral("conEspecialidade"), QStringLiteral("idEspecialidade"),
                                          QStringLiteral("select idEspecialidade, nmEspecialidade, nmEspecialidade as \"Especialidade\""
                                                         "  from conEspecialidade where 1 = 1"),
                                          QStringLiteral("nmEspecialidade"), QStringLiteral("EdtNmEspecialidade"));
    // The search takes the real column name, while the grid column below takes the select's alias.
    // Renaming the alias therefore affects the grid and not the search.
    AdicionaBuscaPorColuna(QStringLiteral("Especialidade"), QStringLiteral("nmEspecialidade"));
    AdicionaColunaGrade(QStringLiteral("Especialidade"), QStringLiteral("Especialidade"), 350);
}

TfrmCadServico_Convenios::TfrmCadServico_Convenios(QWidget *parent) : TfrmCadCatalogoConvenio(parent)
{
    EdtNmServico = DescreveCatalogo(QStringLiteral("conServico"), QStringLiteral("idServico"),
                                    QStringLiteral("select idServico, nmServico, dsServico, nmServico as \"Serviço\", dsServico as \"Descrição\""
                                                   "  from conServico where 1 = 1"),
                                    QStringLiteral("nmServico"), QStringLiteral("EdtNmServico"));
    // The description has no length limit or trim set here, unlike the name that DescreveCatalogo
    // prepares.
    mmoDsServico = CampoMemo(QStringLiteral("dsServico"), QStringLiteral("Descrição"));
    mmoDsServico->setObjectName(QStringLiteral("mmoDsServico"));
    AdicionaBuscaPorColuna(QStringLiteral("Serviço"), QStringLiteral("nmServico"));
    AdicionaBuscaPorColuna(QStringLiteral("Descrição"), QStringLiteral("dsServico"));
    AdicionaColunaGrade(QStringLiteral("Serviço"), QStringLiteral("Serviço"), 180);
    AdicionaColunaGrade(QStringLiteral("Descrição"), QStringLiteral("Descrição"), 200);
}

TfrmCadTipoConvenio::TfrmCadTipoConvenio(QWidget *parent) : TfrmCadCatalogoConvenio(parent)
{
    EdtNmTipoConvenio = DescreveCatalogo(QStringLiteral("conTipoConvenio"), QStringLiteral("idTipoConvenio"),
                                         QStringLiteral("select idTipoConvenio, nmTipoConvenio, flTemEspecialidade, nmTipoConvenio as \"Tipo\""
                                                        "  from conTipoConvenio where 1 = 1"),
                                         QStringLiteral("nmTipoConvenio"), QStringLiteral("EdtNmTipoConvenio"));
    // This flag is in the select because the edit form shows it, but it gets no grid column.
    chkTemEspecialidade = CampoMarca(QStringLiteral("flTemEspecialidade"), QStringLiteral("Tem Especialidade"));
    chkTemEspecialidade->setObjectName(QStringLiteral("chkTemEspecialidade"));
    AdicionaBuscaPorColuna(QStringLiteral("Tipo"), QStringLiteral("nmTipoConvenio"));
    AdicionaColunaGrade(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 300);
}
