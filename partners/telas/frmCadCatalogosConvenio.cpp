#include "partners/telas/frmCadCatalogosConvenio.h"

#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

QV_REGISTRA_TELA(TfrmCadEspecialidade);
QV_REGISTRA_TELA(TfrmCadServico_Convenios);
QV_REGISTRA_TELA(TfrmCadTipoConvenio);

TfrmCadEspecialidade::TfrmCadEspecialidade(QWidget *parent) : TfrmCad_SP(parent)
{
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("conEspecialidade"), QStringLiteral("idEspecialidade"));
    DirecaoChaveInclusao = db::ParamDir::InOut;
    DirecaoRetornoInclusao = db::ParamDir::InOut;
    DefineTabela(QStringLiteral("conEspecialidade"), QStringLiteral("idEspecialidade"));
    SelectDescrito = QStringLiteral("select idEspecialidade, nmEspecialidade, nmEspecialidade as \"Especialidade\""
                                    "  from conEspecialidade where 1 = 1");
    OrdemDescrita = QStringLiteral("nmEspecialidade");
    EdtNmEspecialidade = CampoTexto(QStringLiteral("nmEspecialidade"), QStringLiteral("Nome"));
    EdtNmEspecialidade->setObjectName(QStringLiteral("EdtNmEspecialidade"));
    EdtNmEspecialidade->setMaxLength(100);
    CampoDescrito(QStringLiteral("nmEspecialidade")).apara = true;
    AdicionaBuscaPorColuna(QStringLiteral("Especialidade"), QStringLiteral("nmEspecialidade"));
    AdicionaColunaGrade(QStringLiteral("Especialidade"), QStringLiteral("Especialidade"), 350);
}

TfrmCadServico_Convenios::TfrmCadServico_Convenios(QWidget *parent) : TfrmCad_SP(parent)
{
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("conServico"), QStringLiteral("idServico"));
    DirecaoChaveInclusao = db::ParamDir::InOut;
    DirecaoRetornoInclusao = db::ParamDir::InOut;
    DefineTabela(QStringLiteral("conServico"), QStringLiteral("idServico"));
    SelectDescrito = QStringLiteral("select idServico, nmServico, dsServico, nmServico as \"Serviço\", dsServico as \"Descrição\""
                                    "  from conServico where 1 = 1");
    OrdemDescrita = QStringLiteral("nmServico");
    EdtNmServico = CampoTexto(QStringLiteral("nmServico"), QStringLiteral("Nome"));
    EdtNmServico->setObjectName(QStringLiteral("EdtNmServico"));
    EdtNmServico->setMaxLength(100);
    CampoDescrito(QStringLiteral("nmServico")).apara = true;
    mmoDsServico = CampoMemo(QStringLiteral("dsServico"), QStringLiteral("Descrição"));
    mmoDsServico->setObjectName(QStringLiteral("mmoDsServico"));
    AdicionaBuscaPorColuna(QStringLiteral("Serviço"), QStringLiteral("nmServico"));
    AdicionaBuscaPorColuna(QStringLiteral("Descrição"), QStringLiteral("dsServico"));
    AdicionaColunaGrade(QStringLiteral("Serviço"), QStringLiteral("Serviço"), 180);
    AdicionaColunaGrade(QStringLiteral("Descrição"), QStringLiteral("Descrição"), 200);
}

TfrmCadTipoConvenio::TfrmCadTipoConvenio(QWidget *parent) : TfrmCad_SP(parent)
{
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("conTipoConvenio"), QStringLiteral("idTipoConvenio"));
    DirecaoChaveInclusao = db::ParamDir::InOut;
    DirecaoRetornoInclusao = db::ParamDir::InOut;
    DefineTabela(QStringLiteral("conTipoConvenio"), QStringLiteral("idTipoConvenio"));
    SelectDescrito = QStringLiteral("select idTipoConvenio, nmTipoConvenio, flTemEspecialidade, nmTipoConvenio as \"Tipo\""
                                    "  from conTipoConvenio where 1 = 1");
    OrdemDescrita = QStringLiteral("nmTipoConvenio");
    EdtNmTipoConvenio = CampoTexto(QStringLiteral("nmTipoConvenio"), QStringLiteral("Nome"));
    EdtNmTipoConvenio->setObjectName(QStringLiteral("EdtNmTipoConvenio"));
    EdtNmTipoConvenio->setMaxLength(100);
    CampoDescrito(QStringLiteral("nmTipoConvenio")).apara = true;
    chkTemEspecialidade = CampoMarca(QStringLiteral("flTemEspecialidade"), QStringLiteral("Tem Especialidade"));
    chkTemEspecialidade->setObjectName(QStringLiteral("chkTemEspecialidade"));
    AdicionaBuscaPorColuna(QStringLiteral("Tipo"), QStringLiteral("nmTipoConvenio"));
    AdicionaColunaGrade(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 300);
}
