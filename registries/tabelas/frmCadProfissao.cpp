/*
 * Sets up the profession window and supplies its search conditions. CondicaoBusca gets the
 * position of the choice made in cmbLocalizaPor, 1 for the retired flag and otherwise the name,
 * and answers a SQL condition with its value in params.
 */
#include "registries/tabelas/frmCadProfissao.h"
#include "registries/tabelas/TabelaAuxiliar.h"
#include "core/MetadadosTelas.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"

#include <QComboBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadProfissao);

TfrmCadProfissao::TfrmCadProfissao(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgProfissao"), QStringLiteral("idProfissao"), QStringLiteral("nmProfissao"), QStringLiteral("Profissão"));
    Unico = &TTabelaAuxiliar::Profissao();
    // Has to follow Configura, which is what describes nmProfissao.
    CampoDescrito(QStringLiteral("nmProfissao")).apara = true;
    LimiteDescrito = 25;
    AdicionaFlag(QStringLiteral("flAposentado"), QStringLiteral("Não exibir no relatório de aposentadoria por idade"));
    cmbLocalizaPor->addItems({QStringLiteral("Nome"), QStringLiteral("Aposentado (1 = SIM)")});
    AdicionaColunaGrade(QStringLiteral("nmProfissao"), QStringLiteral("Profissão"), 400, 0);
    AdicionaColunaGrade(QStringLiteral("flAposentado"), QStringLiteral("Aposentado"), 100, TBooleanColumn);
}

QString TfrmCadProfissao::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    if (item == 1) {
        // A whole number: 1 lists the retired flag set, 0 the others; any other text finds nothing.
        bool ok = false;
        const int v = texto.trimmed().toInt(&ok);
        if (!ok)
            return QStringLiteral("false");
        // The flag is cast to integer to meet the number, so 2 is a valid search that matches no
        // row.
        params.insert(QStringLiteral("aposentado"), v);
        return QStringLiteral("flAposentado::integer = :aposentado");
    }
    params.insert(QStringLiteral("texto"), db::LikeContem(texto.trimmed()));
    return QStringLiteral("fnSemAcento(nmProfissao) like fnSemAcento(:texto)");
}
