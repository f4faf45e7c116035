#include "registries/tabelas/frmCadProfissao.h"
#include "registries/tabelas/TabelaAuxiliar.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"

#include <QComboBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadProfissao);

TfrmCadProfissao::TfrmCadProfissao(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadProfissao"));
    setWindowTitle(QStringLiteral("Cadastro de Profissões"));
    Configura(QStringLiteral("TbgProfissao"), QStringLiteral("idProfissao"), QStringLiteral("nmProfissao"),
              QStringLiteral("Profissão"), 100, QStringLiteral("dbo.SPItbgProfissao"), QStringLiteral("dbo.SPUtbgProfissao"),
              QStringLiteral("dbo.SPDtbgProfissao"));
    DefineCodigos(102024000, 102024001, 102024002, 102024005);
    Unico = &TTabelaAuxiliar::Profissao();
    Limite = 25;
    AdicionaFlag(QStringLiteral("flAposentado"), QStringLiteral("Não exibir no relatório de aposentadoria por idade"));
    cmbLocalizaPor->addItems({QStringLiteral("Nome"), QStringLiteral("Aposentado (1 = SIM)")});
    Colunas.append({QStringLiteral("nmProfissao"), QStringLiteral("Profissão"), 400, 0});
    Colunas.append({QStringLiteral("flAposentado"), QStringLiteral("Aposentado"), 100, TBooleanColumn});
}

QString TfrmCadProfissao::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    if (item == 1) {
        // A whole number: 1 lists the retired flag set, 0 the others; any other text finds nothing.
        bool ok = false;
        const int v = texto.trimmed().toInt(&ok);
        if (!ok)
            return QStringLiteral("false");
        params.insert(QStringLiteral("aposentado"), v);
        return QStringLiteral("flAposentado::integer = :aposentado");
    }
    params.insert(QStringLiteral("texto"), db::LikeContem(texto.trimmed()));
    return QStringLiteral("fnSemAcento(nmProfissao) like fnSemAcento(:texto)");
}

QVariant TfrmCadProfissao::NomeParaGravar() const { return EdtNome->text().trimmed(); }
