#pragma once
#include "registries/enderecos/NivelEndereco.h"
#include <QList>
#include <QString>

// One merge of the correction screens: the selected rows (in list order) become one row with the new
// name under the chosen parent (the neighbourhood of streets, the city of neighbourhoods, the state of
// cities; states have none).
struct TCorrecao {
    NivelEndereco nivel = NivelEndereco::Logradouro;
    int idCidade = 0;      // parent choice shown on the screen (streets and neighbourhoods)
    int idPai = 0;         // neighbourhood / city / state; unused for states
    QList<int> ids;
    QString nome;          // as typed
    QString cep;           // streets: the CEP field's digits (blank when not typed)
    QString sigla;         // states
};

class CorrigeEnderecos {
public:
    // The screen's checks, in order: the first failing message, or empty.
    static QString Valida(const TCorrecao &c);
    // Runs the level's merge procedure (SPCorrige...) and returns its "Retorno". A refusal throws
    // db::ProcedimentoRecusado with the server's reason or MensagemFalha, and nothing is merged.
    static int Corrige(const TCorrecao &c, const QString &login);
    // The failure text of the level.
    static QString MensagemFalha(NivelEndereco n);
};
